#pragma once
// One floating number: rises, scales and fades by curves, turned to the camera when its canvas
// stands in the world, and hides itself when both curves have run out.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng

class DamageTextScript : public eng::Component {
public:
    eng::Handle<eng::Transform> tr;
    eng::Handle<eng::Transform> trMove;
    eng::Handle<eng::Text> txt;
    bool active = false;
    float t = 0;
    eng::AnimationCurve moveCurve;
    eng::AnimationCurve scaleCurve;
    float moveCurveLength = 0;
    float scaleCurveLength = 0;
    float speed = 0;
    bool isWorld = false;
    eng::Handle<eng::Transform> trCamera;

    // Finds the label below and the camera.
    void Init();
    // A label still showing starts again at its new place.
    void StartShow(eng::Vec3 position, const std::string& text, eng::Color color, const eng::AnimationCurve& move,
                   const eng::AnimationCurve& scale, float curveSpeed, float spread);
    void Update() override;

private:
    void FaceCamera();
    void Apply(float time);
};
