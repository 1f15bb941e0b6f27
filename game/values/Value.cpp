#include "game/values/Value.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Sprite.h"

void Value::Add(float value) {
    data.current += value;
    if (value > 0)
        data.earned += value;
    else
        data.spend += value;
}

void Value::Init(const Data* valueData) {
    data.current = valueData ? valueData->current : 0;
    data.earned = 0;
    data.spend = 0;
}

// The icon is held as a plain shared picture so the record stays light; in content and the dump
// it is the sprite's asset name, as any asset field.
template <>
struct eng::Serializer<std::shared_ptr<eng::Sprite>> : eng::PlainCopy<std::shared_ptr<eng::Sprite>> {
    static std::string Name() { return "asset"; }
    static void Read(const json& j, std::shared_ptr<eng::Sprite>& v, ReadContext& cx) {
        eng::AssetRef<eng::Sprite> ref;
        eng::Serializer<eng::AssetRef<eng::Sprite>>::Read(j, ref, cx);
        v = ref.asset;
    }
    static json Write(const std::shared_ptr<eng::Sprite>& v, const WriteContext& wx) {
        return eng::Serializer<eng::AssetRef<eng::Sprite>>::Write(eng::AssetRef<eng::Sprite>{v}, wx);
    }
};

LL_REFLECT_NAMED(Value::Data, "Value.Data") {
    r.Field("type", &Value::Data::type);
    r.Field("current", &Value::Data::current);
    r.Field("earned", &Value::Data::earned);
    r.Field("spend", &Value::Data::spend);
}

LL_REFLECT_NAMED(Value, "Value") {
    r.Field("data", &Value::data);
    r.Field("save", &Value::save);
    r.Field("target", &Value::target);
    r.Field("icon", &Value::icon);
}

LL_ENUM(Value::Type, "Value.Type", Money, Tree, Stone, Glass, Metal, Brick)
