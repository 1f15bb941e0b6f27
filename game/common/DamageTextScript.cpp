/*
 * Animates one reusable label from a show request until both of its curves have ended. Init caches
 * the text, its transform, the camera and whether the canvas stands in the world, and has to run
 * before the first StartShow. StartShow copies the curves and sets the opening pose; Update then
 * advances the time and deactivates the object at the end. This object's transform takes the
 * position and the turn to the camera, while the text's transform takes the rise and the scale.
 */
#include "game/common/DamageTextScript.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void DamageTextScript::Init() {
    tr = &transform();
    eng::Text* label = object().GetComponentInChildren<eng::Text>(true);
    txt = label;
    trMove = label ? &label->transform() : nullptr;
    if (eng::Camera* cam = eng::Camera::main()) trCamera = &cam->transform();
    eng::Canvas* canvas = label ? label->object().GetComponentInParent<eng::Canvas>(true) : nullptr;
    isWorld = canvas && canvas->worldSpace();
}

void DamageTextScript::StartShow(eng::Vec3 position, const std::string& text, eng::Color color,
                                 const eng::AnimationCurve& move, const eng::AnimationCurve& scale, float curveSpeed,
                                 float spread) {
    object().SetActive(true);
    // Scatters the label within a disc of radius spread in x and y, so that numbers shown at one
    // spot do not all cover each other; z is kept.
    const eng::Vec2 offset = eng::Random::Global().InsideUnitCircle() * spread;
    transform().SetPosition({position.x + offset.x, position.y + offset.y, position.z});
    if (eng::Text* label = txt.get()) {
        label->SetText(text);
        label->color = color;
    }
    moveCurve = move;
    scaleCurve = scale;
    // End times are in curve time, not seconds: with a curveSpeed of 2, a curve ending at 1 runs
    // for half a second.
    moveCurveLength = move.EndTime();
    scaleCurveLength = scale.EndTime();
    FaceCamera();
    // Sets the pose for time 0 at once, so that a reused label does not appear in the pose its
    // last show ended with.
    Apply(0);
    speed = curveSpeed;
    t = 0;
    active = true;
}

void DamageTextScript::Update() {
    if (!active) return;
    FaceCamera();
    t += eng::Time::deltaTime() * speed;
    Apply(t);
    // The longer curve decides: with ends at 1 and 1.5 the label stays until t reaches 1.5.
    if (t >= moveCurveLength && t >= scaleCurveLength) {
        active = false;
        object().SetActive(false);
    }
}

void DamageTextScript::FaceCamera() {
    if (!isWorld) return;
    // Looks the camera up again when the handle is empty, for instance because there was no main
    // camera during Init.
    if (!trCamera)
        if (eng::Camera* cam = eng::Camera::main()) trCamera = &cam->transform();
    eng::Transform* cam = trCamera.get();
    if (!cam) return;
    const eng::Vec3 away = transform().position() - cam->position();
    // The label looks along the line from the camera to itself, so it faces the same way as the
    // viewer. When both are at almost the same point there is no usable direction, and the old
    // rotation stays.
    if (away.SqrMagnitude() > 1e-8f) transform().SetRotation(eng::Quat::LookRotation(away));
}

void DamageTextScript::Apply(float time) {
    eng::Transform* move = trMove.get();
    // A label without a text has nothing to move, but its timer still runs and the object is still
    // hidden.
    if (!move) return;
    move->SetLocalPosition(eng::Vec3::up * moveCurve.Evaluate(time));
    move->SetLocalScale(eng::Vec3{1, 1, 1} * scaleCurve.Evaluate(time));
}

LL_REFLECT_NAMED(DamageTextScript, "DamageTextScript") {
    r.Base<eng::Component>();
    r.Field("tr", &DamageTextScript::tr);
    r.Field("trMove", &DamageTextScript::trMove);
    r.Field("txt", &DamageTextScript::txt);
    r.Field("active", &DamageTextScript::active);
    r.Field("t", &DamageTextScript::t);
    r.Field("moveCurve", &DamageTextScript::moveCurve);
    r.Field("scaleCurve", &DamageTextScript::scaleCurve);
    r.Field("moveCurveLength", &DamageTextScript::moveCurveLength);
    r.Field("scaleCurveLength", &DamageTextScript::scaleCurveLength);
    r.Field("speed", &DamageTextScript::speed);
    r.Field("isWorld", &DamageTextScript::isWorld);
    r.Field("trCamera", &DamageTextScript::trCamera);
}
