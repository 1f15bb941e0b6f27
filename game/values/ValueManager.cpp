#include "game/values/ValueManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/frame/BA.h"

ValueManager* ValueManager::Instance() { return eng::StaticInstance<ValueManager>::Get(); }

void ValueManager::Awake() {
    eng::StaticInstance<ValueManager>::Set(this);
    OnUpdated.Clear();  // listeners of an earlier scene are gone
    BaseAssets::Economy::Set(this);
    // The callback holds a handle instead of a bare pointer, so a run that ends after this manager
    // is gone finds null and saves nothing.
    eng::Handle<ValueManager> self(this);
    BaseAssets::BA::onEnd.Add([self] {
        if (ValueManager* m = self.get()) m->SaveValues();
    });
    for (Value& v : ValueList) v.Init(BaseAssets::BA::SaveData.gameValues.Find(v.data.type));
}

void ValueManager::OnDestroy() {
    WriteLiveValues();  // the record keeps the last contents of the counters it refers to
    eng::StaticInstance<ValueManager>::Clear(this);
    BaseAssets::Economy::Clear(this);
}

void ValueManager::UpdateValue(Value::Type valueType, float value) {
    Value* v = GetValue(valueType);
    if (!v) {
        eng::Log::Warning("ValueManager has no value of this kind");
        return;
    }
    UpdateValue(*v, value);
}

void ValueManager::UpdateValue(Value& value, float amount) {
    value.Add(amount);
    WriteLiveValues();
    // After the end's save, an icon that lands later is written at once: a page or window closed
    // on the end panel would otherwise lose it.
    if (value.save && inRecord_ && recordGeneration_ == BaseAssets::BA::recordGeneration) BaseAssets::BA::Save();
    OnUpdated.Invoke();
}

Value* ValueManager::GetValue(Value::Type valueType) {
    for (Value& v : ValueList)
        if (v.data.type == valueType) return &v;
    return nullptr;
}

Value* ValueManager::GetValue(int index) {
    return index >= 0 && index < int(ValueList.size()) ? &ValueList[size_t(index)] : nullptr;
}

// The pointer leads into ValueList, so it must not be kept across a change to the list's size.
Value::Data* ValueManager::GetData(Value::Type valueType) {
    Value* v = GetValue(valueType);
    return v ? &v->data : nullptr;
}

float ValueManager::GetCurrent(Value::Type valueType) const {
    for (const Value& v : ValueList)
        if (v.data.type == valueType) return v.data.current;
    return -1;
}

void ValueManager::SaveValues() {
    // Both fields must be set before the write, since WriteLiveValues returns early unless they
    // match the current record.
    inRecord_ = true;
    recordGeneration_ = BaseAssets::BA::recordGeneration;
    WriteLiveValues();
}

void ValueManager::WriteLiveValues() {
    // A record loaded since (DeleteSave) no longer refers to these counters.
    if (!inRecord_ || recordGeneration_ != BaseAssets::BA::recordGeneration) return;
    for (const Value& v : ValueList)
        if (v.save) BaseAssets::BA::SaveData.gameValues[v.data.type] = v.data;
}

LL_REFLECT_NAMED(ValueManager, "ValueManager") {
    r.Base<eng::Component>();
    r.Field("ValueList", &ValueManager::ValueList);
    r.Field("MoveDuration", &ValueManager::MoveDuration);
}
