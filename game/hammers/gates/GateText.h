#pragma once
// A label on a gate showing its header, its number or its change per strike.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/hammers/gates/IGateInfo.h"

namespace eng {
class Text;
}

class GateText : public eng::Component, public IGateInfo {
public:
    enum class InfoType : std::int32_t { Header = 0, Value = 1, Addition = 2 };

    InfoType infoType = InfoType::Value;
    eng::Handle<eng::Text> textMesh;
    bool initialized = false;

    void Start() override;
    void Refresh(Gate& gate) override;

    // "+3" for positive numbers, "0" and "-3" otherwise.
    static std::string Signed(int n);

private:
    void Init();
};
