#pragma once
// The game's pressable button: colours its parts from two colours, shrinks while pressed, acts on
// click (or on press), optionally only once in its life, and plays a light haptic.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEvents.h"

namespace BaseAssets {

class ButtonScript : public eng::Component,
                     public eng::IPointerDownHandler,
                     public eng::IPointerUpHandler,
                     public eng::IPointerClickHandler {
public:
    std::string buttonText;
    eng::Color color{0.25f, 0.65f, 0.3f, 1};
    eng::Color outlineColor{1, 1, 1, 1};
    bool singleClick = false;
    bool callOnHold = false;
    eng::Event onClick;
    bool firstDown = false;
    bool startAnimate = false;
    bool animateUp = false;
    eng::Vec3 currentScale{1, 1, 1};
    bool _clickedOnce = false;

    void OnValidate() override { SetUp(); }
    void Start() override { SetUp(); }
    void OnEnable() override { firstDown = false; }
    void LateUpdate() override;

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerClick(const eng::PointerEventData& e) override;

    // Colours the parts and writes the label.
    void SetUp();

private:
    void Act();
};

}  // namespace BaseAssets
