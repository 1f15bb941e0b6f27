#pragma once
// A label that shows one counter of one value kind and follows its changes.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/values/Value.h"

namespace eng {
class Text;
}

class ValueText : public eng::Component {
public:
    enum class Type : std::int32_t { Current = 0, Earned = 1, Spend = 2 };

    Type type = Type::Current;
    Value::Type valueType = Value::Type::Money;
    bool simplifyText = false;

    void Start() override;
    void UpdateText();

private:
    eng::Handle<eng::Text> label_;
};
