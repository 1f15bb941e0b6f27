/*
 * Plays one clip at a time on an object and writes its pose to the bound channels. Build turns the
 * clip fields into states_ and runs first in Play, GetState and states(), while Evaluate works on
 * whatever was built last. PlayIndex picks the state, then each Evaluate moves its time, fires the
 * events passed and writes the pose. playing_ (-1 for none) and fresh_ carry the choice between
 * them, and also tell Evaluate that an event handler changed it.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {
std::string StateName(const std::string& assetName) {
    const size_t slash = assetName.find_last_of('/');
    return slash == std::string::npos ? assetName : assetName.substr(slash + 1);
}
}  // namespace

void Animation::Build() {
    // Rebuilt when the clip fields change (code may set them after the component joined).
    std::vector<const AnimationClip*> now{clip.get()};
    for (const auto& c : clips) now.push_back(c.get());
    if (built_ && now == builtFrom_) return;
    built_ = true;
    builtFrom_ = std::move(now);
    // Indexes into the old list mean nothing after a rebuild, so playback stops; pointers handed
    // out by GetState end here too.
    playing_ = -1;
    states_.clear();
    auto add = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        const std::string name = StateName(c->assetName());
        // On equal names the first clip wins, and the default clip is added first, so Play() finds
        // it by name.
        for (const auto& s : states_)
            if (s.name == name) return;
        states_.push_back(AnimationState{name, c});
    };
    add(clip.asset);
    for (const auto& c : clips) add(c.asset);
    channels_.Reset(object());
    for (auto& s : states_) channels_.Bind(*s.clip);
}

const std::vector<AnimationState>& Animation::states() {
    Build();
    return states_;
}

AnimationState* Animation::GetState(const std::string& state) {
    Build();
    for (auto& s : states_)
        if (s.name == state) return &s;
    return nullptr;
}

void Animation::PlayIndex(int i) {
    playing_ = i;
    states_[size_t(i)].time = 0;
    fresh_ = true;
}

bool Animation::Play() {
    Build();
    if (!clip) return false;
    return Play(StateName(clip->assetName()));
}

bool Animation::Play(const std::string& state) {
    Build();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) {
            PlayIndex(int(i));
            return true;
        }
    if (warned_.insert("state:" + state).second) Log::Warning("Animation: no state \"" + state + "\"");
    return false;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(const std::string& state) const {
    return playing_ >= 0 && states_[size_t(playing_)].name == state;
}

void Animation::Evaluate(float dt) {
    if (playing_ < 0) return;
    AnimationState& s = states_[size_t(playing_)];
    // Keeps the clip alive while its events run, as a handler may rebuild states_.
    std::shared_ptr<AnimationClip> c = s.clip;
    const int index = playing_;
    const double from = s.time;
    s.time += double(dt) * s.speed;
    const double to = s.time;
    const bool fresh = fresh_;
    fresh_ = false;
    Handle<Animation> self(this);
    bool stopped = false;
    c->ForEachEvent(from, to, fresh, [&](const ClipEvent& e) {
        FireAnimationEvent(object(), e, warned_);
        // self comes first, since the other tests read members. fresh_ was cleared above, so if it
        // is set now a handler restarted playback, even of the same state.
        if (!self || !isActiveAndEnabled() || playing_ != index || fresh_) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (stopped) return;

    pose_.Reset(channels_.size());
    channels_.Sample(*c, to, pose_);
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (pose_.has[ch]) channels_.Write(int(ch), pose_.values[ch]);
    // A clip that does not loop ends on its last pose (or its first, played backwards).
    const float step = s.speed * dt;
    // With length 1, speed 1 and time 0.9, a dt of 0.2 gives to = 1.1 and stops, after the pose
    // was written.
    if (!c->loop && ((step > 0 && to >= c->length) || (step < 0 && to <= 0))) playing_ = -1;
}

void Animation::Awake() { Build(); }

void Animation::OnEnable() {
    AnimationSystem::Instance().Add(this);
    // A disable leaves playing_ and the time alone, so without playAutomatically a running state
    // resumes here.
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    if (AnimationSystem* s = Engine::FindSystem<AnimationSystem>()) s->Remove(this);
}

LL_REFLECT_NAMED(Animation, "Animation") {
    r.Base<Component>();
    r.Field("clip", &Animation::clip);
    r.Field("clips", &Animation::clips);
    r.Field("playAutomatically", &Animation::playAutomatically);
    r.Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
    r.Method("Stop", &Animation::Stop);
}

}  // namespace eng
