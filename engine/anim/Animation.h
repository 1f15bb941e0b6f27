#pragma once
// Legacy animation: a component holding named clips, each a state with its own speed, of which one
// plays at a time. A state is named after its clip's asset name without folders
// ("Animations/Spin" -> "Spin"). Events fire as with the animator, on this object's components.
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace eng {

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    double time = 0;  // seconds, unwrapped
    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? float(time / length()) : 0.0f; }
};

class Animation : public Component, public Animated {
public:
    AssetRef<AnimationClip> clip;  // the default clip
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;  // play the default clip on every enable

    // Plays the default clip, or the named state from its start; false when there is none.
    bool Play();
    bool Play(const std::string& state);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& state) const;
    // The named state (to set its speed or time); null when there is none.
    AnimationState* GetState(const std::string& state);
    AnimationState* operator[](const std::string& state) { return GetState(state); }
    const std::vector<AnimationState>& states();

    void Evaluate(float dt) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void PlayIndex(int i);

    std::vector<AnimationState> states_;
    bool built_ = false;
    std::vector<const AnimationClip*> builtFrom_;
    int playing_ = -1;
    bool fresh_ = false;
    ChannelSet channels_;
    Pose pose_;
    std::set<std::string> warned_;
};

}  // namespace eng
