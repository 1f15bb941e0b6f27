#pragma once
// The template level system: chooses the level template for the player's level and spawns it
// into the single level scene.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace BaseAssets {

class LevelManager : public eng::Component {
public:
    static LevelManager* scr();
    static eng::Object* currentLevel();

    int levelCount = 1;
    std::vector<int> tutorialLevels;
    bool openThis = false;
    eng::AssetRef<eng::Template> openThisLevel;
    bool spawn = true;
    std::vector<int> lvlList;
    bool looped = false;
    int levelNumber = 0;
    int levelName = 0;
    int loops = 0;
    eng::AssetRef<eng::Template> obj;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Chooses the template (see ChooseLevel) and clones it into the scene.
    void SpawnLevel();
    // Fills lvlList, looped, loops, levelNumber and levelName for `level`; returns the template
    // number to play, or 0 when openThis picks openThisLevel.
    int ChooseLevel(int level);
};

}  // namespace BaseAssets
