#include "game/values/Value.h"

#include "engine/core/Reflect.h"

void Value::Add(float value) {
    data.current += value;
    if (value > 0) data.earned += value;
    else data.spend += value;
}

void Value::Init(const Data* valueData) {
    data.current = valueData ? valueData->current : 0;
    data.earned = 0;
    data.spend = 0;
}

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
}

LL_ENUM(Value::Type, "Value.Type", Money, Tree, Stone, Glass, Metal, Brick)
