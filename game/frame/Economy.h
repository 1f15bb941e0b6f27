#pragma once
// What the frame needs from the level's value store (upgrade prices, the dev panel's earn
// command) without depending on it: the store registers itself here while it lives.
#include "game/frame/CallbackList.h"
#include "game/saves/ValueData.h"

namespace BaseAssets {

class Economy {
public:
    virtual ~Economy() = default;
    // -1 when the kind is not kept.
    virtual float GetCurrent(Value::Type type) const = 0;
    virtual void UpdateValue(Value::Type type, float amount) = 0;
    // Called right before the record is written: the counters the record refers to are copied in
    // as they are at this moment.
    virtual void WriteLiveValues() = 0;
    // Invoked after every change of a counter (the value store's OnUpdated); emptied when a new
    // store is made.
    virtual CallbackList<>& Changed() = 0;

    // The store of the current scene, or null.
    static Economy* Current();
    static void Set(Economy* economy);
    static void Clear(Economy* economy);  // only if it is the current one
};

}  // namespace BaseAssets
