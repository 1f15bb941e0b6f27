#pragma once
// Colours a part of a gate (label, image or mesh) by the sign of the gate's number.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "game/hammers/gates/IGateInfo.h"

namespace eng {
class Text;
class Image;
class Renderer;
}  // namespace eng

class GateColorizer : public eng::Component, public IGateInfo {
public:
    enum class ValueTypes : std::int32_t { Value = 0, Addition = 1 };

    ValueTypes valueType = ValueTypes::Value;
    eng::Color neutralColor{0.75f, 0.75f, 0.75f, 1};
    eng::Color positiveColor{0.2f, 0.8f, 0.3f, 1};
    eng::Color negativeColor{0.9f, 0.2f, 0.2f, 1};
    eng::Handle<eng::Text> textMesh;
    eng::Handle<eng::Image> img;
    eng::Handle<eng::Renderer> rndr;
    bool initialized = false;
    bool started = false;  // created in the running game: only then is a mesh's material touched

    void Awake() override;
    void Refresh(Gate& gate) override;

    eng::Color ColorFor(int n) const;

private:
    void Init();
};
