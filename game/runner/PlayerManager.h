#pragma once
// The character's single instance and its run settings.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SlideMovement;
class AnimatorHandler;
class RagdollHandler;

class PlayerManager : public eng::Component {
public:
    static PlayerManager* Instance();

    SlideMovement* GetSlideMovement() const;
    AnimatorHandler* GetAnimatorHandler() const;
    RagdollHandler* GetRagdollHandler() const;

    void OnValidate() override;
    void Awake() override;
    void OnDestroy() override;

    eng::Handle<SlideMovement> slideMovement;
    eng::Handle<AnimatorHandler> animatorHandler;
    // The ragdoll among the children, when the character carries one.
    eng::Handle<RagdollHandler> ragdollHandler;
    // The fastest run speed content may ask for: one unit per default physics step (0.02 s).
    static constexpr float kMaxRunSpeed = 50;

    float GameSpeed = 8;
    float EndGameSpeed = 4;
    float GateCollectThreshold = 0.5f;
};
