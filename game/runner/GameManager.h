#pragma once
// The run director: starts the run when the game enters Playing, reacts to the finish line, and
// ends the game with a win or a loss. It also holds the reward amounts the resource sources pay.
#include "engine/core/Component.h"

class GameManager : public eng::Component {
public:
    static GameManager* Instance();

    // Subscribed to the hub's play list: camera to the game view, run and steer, hammer in hand.
    void Play();
    // The player entered the finish trigger.
    void Finish();
    // The house is complete.
    void Win();
    // No house piece can be built.
    void Lose();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    float winDelay = 1;
    float loseDelay = 1;
    bool orederedBuild = false;
    float treeAmount = 10;
    float glassAmount = 10;
    float stoneAmount = 10;
    float metalAmount = 10;
    float brickAmount = 10;
    float pieceRewardMultiplier = 1;
    // Set once the player has crossed the finish line.
    bool finished = false;

private:
    void DebugJumpToEnd();
};
