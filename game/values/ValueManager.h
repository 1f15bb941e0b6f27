#pragma once
// The level's economy: money and the five materials. Everything that earns or spends goes
// through here; the counters start from the save record and go back into it when the run ends.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "game/frame/CallbackList.h"
#include "game/frame/Economy.h"
#include "game/values/Value.h"

class ValueManager : public eng::Component, public BaseAssets::Economy {
public:
    static ValueManager* Instance();

    std::vector<Value> ValueList;
    float MoveDuration = 1;
    BaseAssets::CallbackList<> OnUpdated;

    void Awake() override;
    void OnDestroy() override;

    // The kind must be in the list.
    void UpdateValue(Value::Type valueType, float value) override;
    void UpdateValue(Value& value, float amount);
    // A flying earning: visualCount icons fly from position to the kind's counter; the whole
    // amount is added when the last one lands.
    void UpdateValue(Value::Type valueType, float value, eng::Vec3 position, bool convertToScreen, int visualCount);

    Value* GetValue(Value::Type valueType);
    // The i-th entry of the list (the dropdown's options).
    Value* GetValue(int index);
    Value::Data* GetData(Value::Type valueType);
    // -1 when the kind is not in the list.
    float GetCurrent(Value::Type valueType) const override;

    // Puts the counters of the values marked for saving into the save record. From then on the
    // record follows them: every later change, every save and the end of the scene copy them in
    // again, so an earning that lands after the run ended still reaches the file and the next scene.
    void SaveValues();
    void WriteLiveValues() override;
    BaseAssets::CallbackList<>& Changed() override { return OnUpdated; }

private:
    bool inRecord_ = false;
    std::uint32_t recordGeneration_ = 0;  // the record the values were put into
};
