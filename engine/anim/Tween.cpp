/*
 * Runs timed changes of a transform's position, rotation and scale. The Do functions give
 * TweenSystem::Start a pair of callbacks: begin records the starting value, apply places the
 * transform for a given progress. Animate advances the tweens once per frame in the order they
 * were started, and Tween handles change or end them through the shared TweenCore. Finished and
 * killed tweens are only flagged at first; they leave the list at the end of Animate, so indices
 * stay valid while callbacks run.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

// ---- handle -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // Animate prefers a curve when there is one, so an old curve would hide the new ease.
        core_->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (core_) core_->curve = curve;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Replaces whatever is left of the current delay, since Animate counts the same field down.
    // Once the tween has started the call has no effect; negative values count as 0.
    if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

// Without complete the transform stays where it is and the callback is not run. With it the tween
// jumps to its end and then reports completion.
void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    TweenCore& c = *core_;
    // Set before the callback runs, so a TweenSystem::Kill from inside it passes over this tween.
    c.killed = true;
    if (!complete) return;
    if (Transform* t = c.target.get()) {
        // A tween still in its delay has not recorded a starting value, and begin has to run
        // before apply.
        if (!c.started) c.begin(*t);
        c.started = true;
        c.apply(*t, 1, 1);
    }
    c.complete = true;
    if (c.onComplete) {
        auto fn = c.onComplete;  // the callback may start a tween that reuses this storage
        fn();
    }
}

// ---- system -------------------------------------------------------------------------------------

Tween TweenSystem::Start(Transform& target, float duration, std::function<void(Transform&)> begin,
                         std::function<void(Transform&, float, float)> apply) {
    // Nothing is moved or recorded yet; begin waits for the first step after any delay. Tweens
    // already running on the same target are not stopped: if two write the same property, the one
    // started later wins each frame.
    auto core = std::make_shared<TweenCore>();
    core->target = Handle<Transform>(&target);
    core->duration = std::max(0.0f, duration);
    core->begin = std::move(begin);
    core->apply = std::move(apply);
    tweens_.push_back(core);
    return Tween(core);
}

int TweenSystem::Kill(const Transform& target, bool complete) {
    int n = 0;
    // Copying also keeps the cores alive and the loop valid if a callback makes tweens_ grow.
    // Tweens started by those callbacks are not in the copy and survive. The flags are tested
    // inside the loop because one callback may end a tween further on.
    auto copy = tweens_;  // completions may start new tweens
    for (auto& c : copy)
        if (!c->killed && !c->complete && c->target.get() == &target) {
            Tween(c).Kill(complete);
            ++n;
        }
    return n;
}

// Tweens waiting out a delay count as active; ended ones awaiting removal and those whose target
// is gone do not.
size_t TweenSystem::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const auto& c) { return !c->killed && !c->complete && c->target; }));
}

void TweenSystem::Animate(float dt) {
    const float real = Engine::Current().time().unscaledDeltaTime;
    const size_t n = tweens_.size();  // tweens started by callbacks run from the next frame
    for (size_t i = 0; i < n; ++i) {
        // A shared copy, because a callback that starts a tween can reallocate the list.
        std::shared_ptr<TweenCore> c = tweens_[i];
        if (c->killed || c->complete) continue;
        Transform* t = c->target.get();
        if (!t) {
            c->killed = true;
            continue;
        }
        float step = c->ignoreTimeScale ? real : dt;
        if (c->delay > 0) {
            c->delay -= step;
            if (c->delay > 0) continue;
            // Time left over from the delay goes into the tween: a delay of 0.1 and a step of 0.25
            // leave -0.15, so it starts with 0.15 already elapsed.
            step = -c->delay;
            c->delay = 0;
        }
        if (!c->started) {
            // Recorded after the delay, so the motion starts from where the transform is by then,
            // not from where it was when the tween was created.
            c->begin(*t);
            c->started = true;
        }
        c->elapsed += step;
        // A duration of 0 finishes on the first step and avoids the division. With duration 2 and
        // 0.5 elapsed, raw is 0.25.
        const float raw = c->duration > 0 ? std::min(1.0f, c->elapsed / c->duration) : 1.0f;
        const bool end = raw >= 1;
        const float eased = c->curve ? c->curve->Evaluate(raw) : Evaluate(c->ease, raw);
        // The last step passes exactly 1, so a curve that ends elsewhere still lands on the end
        // value. raw goes along for motion that must ignore easing, such as the jump arc.
        c->apply(*t, end ? 1.0f : eased, raw);
        if (end) {
            // Set before the callback, so that killing the target's tweens from there does not
            // complete this one a second time.
            c->complete = true;
            if (c->onComplete) {
                auto fn = c->onComplete;
                fn();
            }
        }
    }
    std::erase_if(tweens_, [](const auto& c) { return c->killed || c->complete; });
}

// ---- tweens of a transform ----------------------------------------------------------------------

namespace {
// Splits progress into n equal hops and draws a parabola over each, 0 at both ends and power in
// the middle. With 2 jumps, raw 0.25 gives u 0.5 and the full height; raw 0.5 gives u 0, the
// landing between the hops. Counts below 1 are taken as one hop.
float JumpArc(float raw, float power, int jumps) {
    const int n = std::max(1, jumps);
    float u = raw * float(n);
    u -= std::floor(u);
    if (raw >= 1) u = 0;
    return power * 4 * u * (1 - u);
}

Tween Jump(Transform& t, Vec3 end, float power, int jumps, float duration, bool local) {
    // Shared by both lambdas: each keeps its own copy of the pointer, so what begin stores is what
    // apply reads.
    auto from = std::make_shared<Vec3>();
    return TweenSystem::Instance().Start(
        t, duration, [from, local](Transform& tr) { *from = local ? tr.localPosition() : tr.position(); },
        [from, end, power, jumps, local](Transform& tr, float eased, float raw) {
            Vec3 p = end;
            if (raw < 1) {
                p = Vec3::LerpUnclamped(*from, end, eased);
                // The arc follows raw, not eased, progress, so hops take equal time whatever the
                // ease. It is added to y on top of the path from start to end.
                p.y += JumpArc(raw, power, jumps);
            }
            if (local)
                tr.SetLocalPosition(p);
            else
                tr.SetPosition(p);
        });
}
}  // namespace

// The end is in world space and each step writes an absolute position, so other changes made to
// the position during the tween are overwritten. At raw 1 the end is used as given, free of
// interpolation rounding.
Tween DoMove(Transform& t, Vec3 end, float duration) {
    auto from = std::make_shared<Vec3>();
    return TweenSystem::Instance().Start(
        t, duration, [from](Transform& tr) { *from = tr.position(); },
        [from, end](Transform& tr, float e, float raw) {
            tr.SetPosition(raw >= 1 ? end : Vec3::LerpUnclamped(*from, end, e));
        });
}

Tween DoLocalMove(Transform& t, Vec3 end, float duration) {
    auto from = std::make_shared<Vec3>();
    return TweenSystem::Instance().Start(
        t, duration, [from](Transform& tr) { *from = tr.localPosition(); },
        [from, end](Transform& tr, float e, float raw) {
            tr.SetLocalPosition(raw >= 1 ? end : Vec3::LerpUnclamped(*from, end, e));
        });
}

// Unclamped, so an ease that goes beyond 1 turns past the end rotation and comes back.
Tween DoRotateQuaternion(Transform& t, Quat end, float duration) {
    auto from = std::make_shared<Quat>();
    return TweenSystem::Instance().Start(
        t, duration, [from](Transform& tr) { *from = tr.rotation(); },
        [from, end](Transform& tr, float e, float raw) {
            tr.SetRotation(raw >= 1 ? end : Quat::SlerpUnclamped(*from, end, e));
        });
}

// The angles become one quaternion first, so adding a full turn to an angle ends in the same
// orientation.
Tween DoRotate(Transform& t, Vec3 endEuler, float duration) {
    return DoRotateQuaternion(t, Quat::Euler(endEuler), duration);
}

Tween DoLocalRotate(Transform& t, Vec3 endEuler, float duration) {
    auto from = std::make_shared<Quat>();
    const Quat end = Quat::Euler(endEuler);
    return TweenSystem::Instance().Start(
        t, duration, [from](Transform& tr) { *from = tr.localRotation(); },
        [from, end](Transform& tr, float e, float raw) {
            tr.SetLocalRotation(raw >= 1 ? end : Quat::SlerpUnclamped(*from, end, e));
        });
}

// Works on the local scale, so the parents' scale still applies on top.
Tween DoScale(Transform& t, Vec3 end, float duration) {
    auto from = std::make_shared<Vec3>();
    return TweenSystem::Instance().Start(
        t, duration, [from](Transform& tr) { *from = tr.localScale(); },
        [from, end](Transform& tr, float e, float raw) {
            tr.SetLocalScale(raw >= 1 ? end : Vec3::LerpUnclamped(*from, end, e));
        });
}

Tween DoScale(Transform& t, float end, float duration) { return DoScale(t, Vec3{end, end, end}, duration); }

Tween DoJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return Jump(t, end, jumpPower, numJumps, duration, false);
}

// Start, end and height are in the parent's space, so the hops go along the parent's y axis and
// follow it when it moves.
Tween DoLocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return Jump(t, end, jumpPower, numJumps, duration, true);
}

}  // namespace eng
