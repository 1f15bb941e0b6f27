/*
 * Start asks for the player's level, turns it into a template number and clones that template into
 * the scene, unless spawn is off. The component and the clone are each kept in a static slot,
 * which is how scr() and currentLevel() find them. The slots are filled in Awake and by
 * SpawnLevel, and emptied in OnDestroy.
 */
#include "game/frame/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/frame/BA.h"

namespace BaseAssets {
LevelManager* LevelManager::scr() { return eng::StaticInstance<LevelManager>::Get(); }
eng::Object* LevelManager::currentLevel() { return eng::StaticInstance<eng::Object, LevelManager>::Get(); }

void LevelManager::Awake() { eng::StaticInstance<LevelManager>::Set(this); }

void LevelManager::Start() {
    if (spawn) SpawnLevel();
}

void LevelManager::OnDestroy() {
    eng::StaticInstance<LevelManager>::Clear(this);
    eng::StaticInstance<eng::Object, LevelManager>::Set(nullptr);
}

// The level counts from 0, so level 0 plays template 1. A return of 0 means that no numbered
// template was chosen, either because openThis applies or because the list is empty; SpawnLevel
// tells the two apart.
int LevelManager::ChooseLevel(int level) {
    levelNumber = level + 1;
    for (int n = 1; n <= levelCount; ++n) lvlList.push_back(n);
    if (level >= int(lvlList.size())) {
        // Once the levels run out, the tutorials leave the rotation. With levelCount 5 and
        // tutorials 1 and 2 the list becomes 3, 4, 5. Level 5 then gives index 5 - 2 = 3, which
        // wraps to 0 and plays template 3, with loops at 3 / 3 = 1.
        for (int t : tutorialLevels)
            if (auto it = std::find(lvlList.begin(), lvlList.end(), t); it != lvlList.end()) lvlList.erase(it);
        looped = true;
        if (!lvlList.empty()) loops = (level - int(tutorialLevels.size())) / int(lvlList.size());
    }
    if (openThis && openThisLevel) return 0;
    if (lvlList.empty()) return 0;
    const int i = looped ? level - int(tutorialLevels.size()) : level;
    const int n = int(lvlList.size());
    // The second modulo keeps the index in range for a negative level too: -1 with 5 entries gives
    // 4.
    levelName = lvlList[size_t(((i % n) + n) % n)];
    return levelName;
}

void LevelManager::SpawnLevel() {
    const int chosen = ChooseLevel(BA::Level());
    eng::AssetRef<eng::Template> level;
    if (chosen == 0 && openThis && openThisLevel) {
        level = openThisLevel;
    } else if (chosen > 0) {
        // A missing or broken template is a content error: an empty level would still be won and saved.
        level.asset = eng::Assets::Load<eng::Template>("Levels/Level " + std::to_string(chosen));
    } else {
        throw eng::ContentError("LevelManager on " + object().name, "levelCount",
                                "1 or more level templates, or openThis with openThisLevel");
    }
    obj = level;
    eng::StaticInstance<eng::Object, LevelManager>::Set(eng::Instantiate(level->root()));
}

}  // namespace BaseAssets

using BaseAssets::LevelManager;
LL_REFLECT_NAMED(LevelManager, "LevelManager") {
    r.Base<eng::Component>();
    r.Field("levelCount", &LevelManager::levelCount);
    r.Field("tutorialLevels", &LevelManager::tutorialLevels);
    r.Field("openThis", &LevelManager::openThis);
    r.Field("openThisLevel", &LevelManager::openThisLevel);
    r.Field("spawn", &LevelManager::spawn);
    r.Field("lvlList", &LevelManager::lvlList);
    r.Field("looped", &LevelManager::looped);
    r.Field("levelNumber", &LevelManager::levelNumber);
    r.Field("levelName", &LevelManager::levelName);
    r.Field("loops", &LevelManager::loops);
    r.Field("obj", &LevelManager::obj);
    r.Method("SpawnLevel", &LevelManager::SpawnLevel);
}
