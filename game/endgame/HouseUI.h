#pragma once
// The house's UI: one counter per material of what the house still needs (with a bar of how much
// of it is held), the build percent bar and the build percent text.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/saves/ValueData.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class HouseNeedUIValues : public eng::Component {
public:
    Value::Type needType = Value::Type::Tree;
    eng::Handle<eng::Text> textMesh;
    eng::Handle<eng::Image> fill;

    void Start() override;
    void UpdateUI();

private:
    eng::Routine Subscribe();
};

// The fill of a need bar: whole units held over the units needed, in 0 to 1. Nothing needed
// reads as full, whatever is held.
float NeedFill(float held, int needed);

class HouseBuildPercentFill : public eng::Component {
public:
    eng::Handle<eng::Image> img;
    void Awake() override;
    void Update() override;
};

class HouseBuildPercentText : public eng::Component {
public:
    eng::Handle<eng::Text> textMesh;
    void Awake() override;
    void Update() override;
};

// Shows its content once the house has started building: the run has no use for the house's
// counters before the finish.
class HouseBuildUI : public eng::Component {
public:
    eng::Handle<eng::Object> content;
    void Start() override;
    void Update() override;
};

// "%" followed by the whole percent, as the bar's label shows it.
std::string BuildPercentLabel(float buildPercent);
