#pragma once
// Tweens: a transform's position, rotation or scale driven to a target over a duration with easing.
// Several run at once, also on one transform. They advance in the engine's animate step by scaled
// time (or real time with SetUpdate(true)), read their start values when they start (after any
// delay) and land exactly on their targets. A tween whose transform is destroyed ends silently.
//
//   eng::DoJump(piece, target, 1, 1, 0.5f);
//   eng::DoRotate(piece, eulerTarget, 0.5f);            // the shortest way
//   eng::DoScale(piece, scaleTarget, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([] { ... });
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {

class Transform;

struct TweenCore {
    Handle<Transform> target;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    bool ignoreTimeScale = false;
    bool started = false;
    bool complete = false;
    bool killed = false;
    std::function<void(Transform&)> begin;                          // reads the start values
    std::function<void(Transform&, float eased, float raw)> apply;  // raw 1 is the end
    std::function<void()> onComplete;
};

// A handle to a running tween; copies refer to the same tween. An empty handle does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);  // eased progress = curve(progress)
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> callback);
    // Stops it; with complete, jumps to the end values and calls OnComplete first.
    void Kill(bool complete = false);
    bool IsActive() const { return core_ && !core_->killed && !core_->complete; }
    bool IsComplete() const { return core_ && core_->complete; }
    float Elapsed() const { return core_ ? core_->elapsed : 0.0f; }
    float Duration() const { return core_ ? core_->duration : 0.0f; }

private:
    std::shared_ptr<TweenCore> core_;
};

class TweenSystem final : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::Tweens;
    static TweenSystem& Instance() { return Engine::Current().GetSystem<TweenSystem>(); }
    Tween Start(Transform& target, float duration, std::function<void(Transform&)> begin,
                std::function<void(Transform&, float, float)> apply);
    // Kills every tween of the transform; returns how many.
    int Kill(const Transform& target, bool complete = false);
    size_t activeCount() const;
    void Animate(float dt) override;

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

// World position along jumpPower-high arcs (numJumps of them, equal in time); the rest of the way
// follows the ease.
Tween DoJump(Transform& t, Vec3 endPosition, float jumpPower, int numJumps, float duration);
Tween DoLocalJump(Transform& t, Vec3 endLocalPosition, float jumpPower, int numJumps, float duration);
Tween DoMove(Transform& t, Vec3 endPosition, float duration);
Tween DoLocalMove(Transform& t, Vec3 endLocalPosition, float duration);
// World (or local) rotation to the Euler angles in degrees, the shortest way.
Tween DoRotate(Transform& t, Vec3 endEuler, float duration);
Tween DoLocalRotate(Transform& t, Vec3 endEuler, float duration);
Tween DoRotateQuaternion(Transform& t, Quat endRotation, float duration);
Tween DoScale(Transform& t, Vec3 endScale, float duration);
Tween DoScale(Transform& t, float endScale, float duration);
inline int KillTweens(const Transform& t, bool complete = false) { return TweenSystem::Instance().Kill(t, complete); }

}  // namespace eng
