// The shipped level scenes played by the autoplay, frame by frame as the game executable runs them,
// watched for what a player must never see: a tower block rising out of its stack, a piece of a
// tower above the road's camera, the character standing inside an unbroken tower or tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/cameras/VirtualCameraManager.h"
#include "game/frame/BA.h"
#include "game/runner/DeltaScript.h"
#include "game/runner/PlayerManager.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/sources/TowerObject.h"
#include "tests/game/ShippedGameFixture.h"

namespace {

using BaseAssets::BA;
constexpr float kDt = 0.0166667f;
constexpr long kFrameLimit = 4000;  // a level takes under 2000
constexpr int kSourcesLayer = 10;
constexpr int kMostFramesInside = 2;

struct LevelCase {
    std::string name;
    int scene;  // the house's scene index in the record: the level scene the loading scene opens
    int level;  // finished levels in the record
    int house;  // the house index in the record
    int seed;
    bool towers;  // the levels before the first stone tower have trees only
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << c.name; }

// The first level with a tower, and the level of the stone tower on the centre line that once threw
// its last block into the camera.
constexpr int kFirstTowerScene = 7;
constexpr int kCentreStoneScene = 11;

// The record a player has after `level` levels, its house asking for `scene`; level 1's record also
// holds what level 1 earned, as the autoplay leaves it.
BaseAssets::SaveData Record(const LevelCase& c) {
    std::string values = c.level == 1 ? R"("Money":{"type":"Money","current":180,"earned":180,"spend":0},
                                 "Tree":{"type":"Tree","current":34,"earned":88,"spend":-54},)"
                                      : R"("Money":{"type":"Money","current":0,"earned":0,"spend":0},
                                 "Tree":{"type":"Tree","current":0,"earned":0,"spend":0},)";
    std::stringstream text;
    text << R"({"level":)" << c.level
         << R"(,"sounds":true,"haptics":true,"upgradeData":{"Year":0,"Power":0,"FireRate":0,"Range":0},
               "gameValues":{)"
         << values << R"("Stone":{"type":"Stone","current":0,"earned":0,"spend":0},
               "Glass":{"type":"Glass","current":0,"earned":0,"spend":0},
               "Metal":{"type":"Metal","current":0,"earned":0,"spend":0},
               "Brick":{"type":"Brick","current":0,"earned":0,"spend":0}},
               "houseIndex":)"
         << c.house << R"(,"houseRepeatCounter":0,"houseSceneIndex":)" << c.scene
         << R"(,"houseBuildDataSequential":{},"houseBuildData":{},"firstLoopCompleted":false})";
    return savejson::SaveDataFromJson(savejson::ParseJson(text));
}

class ShippedLevelsTest : public gametest::ShippedGameTest<::testing::TestWithParam<LevelCase>> {
protected:
    void SetUp() override {
        StartShippedGame("ll_shipped_levels", GetParam().seed);
        BaseAssets::SaveFile::Save(data, Record(GetParam()));
    }
};

// A whole block only ever falls: where it first stands is as high as it may be.
struct Watch {
    std::map<const TowerObject*, float> startY;
    long worstFramesInside = 0, framesInside = 0;
    std::string worstInside;
    float highestOverCamera = -1e9f;
    std::string highestPiece;
    float worstRise = 0;
    std::string risingBlock;
    int towersSeen = 0;

    void Look(const eng::Engine& engine, long frame) {
        // The road's camera: the menu's stands lower, below the tops of the tallest towers.
        const VirtualCameraHolder* road = nullptr;
        for (const VirtualCameraHolder* h : engine.FindObjectsOfType<VirtualCameraHolder>(true))
            if (h->cameraType == VirtualCameraManager::CameraType::Game) road = h;
        if (!road || BA::gameStatus != BA::GameStatus::Playing) return;
        const float camY = road->transform().position().y;
        const auto towers = engine.FindObjectsOfType<TowerObject>(true);
        towersSeen = std::max(towersSeen, int(towers.size()));
        for (const TowerObject* block : towers) {
            const auto piece = [&](const eng::Object& o) {
                const float over = o.transform().position().y - camY;
                if (over > highestOverCamera) {
                    highestOverCamera = over;
                    highestPiece = o.Path() + " at frame " + std::to_string(frame);
                }
            };
            if (!block->breaked && block->object().activeInHierarchy()) {
                const float y = block->transform().position().y;
                auto [it, fresh] = startY.emplace(block, y);
                if (!fresh && y - it->second > worstRise) {
                    worstRise = y - it->second;
                    risingBlock = block->object().Path() + " at frame " + std::to_string(frame) + ": y " +
                                  std::to_string(y) + " from " + std::to_string(it->second);
                }
                piece(block->object());
            }
            if (const eng::Object* f = block->fractured.get(); f && f->activeInHierarchy())
                for (const eng::Rigidbody* rb : f->GetComponentsInChildren<eng::Rigidbody>()) piece(rb->object());
        }
        CheckInside(engine, frame);
    }

    void CheckInside(const eng::Engine& engine, long frame) {
        const PlayerManager* player = PlayerManager::Instance();
        const eng::CapsuleCollider* capsule = player ? player->GetComponent<eng::CapsuleCollider>() : nullptr;
        if (!capsule || !player->object().activeInHierarchy()) {
            framesInside = 0;
            return;
        }
        const eng::Vec3 p = player->transform().position();
        const float r = capsule->radius - 0.01f;  // touching is not inside
        std::string inside;
        for (const eng::BoxCollider* box : engine.FindObjectsOfType<eng::BoxCollider>()) {
            if (box->isTrigger || !box->enabled() || box->object().layer != kSourcesLayer) continue;
            const eng::Bounds b = box->bounds();
            const eng::Vec3 d = p + capsule->center - b.center;
            if (std::abs(d.x) < b.extents.x + r && std::abs(d.z) < b.extents.z + r &&
                std::abs(d.y) < b.extents.y + capsule->height / 2)
                inside = box->object().Path();
        }
        framesInside = inside.empty() ? 0 : framesInside + 1;
        if (framesInside > worstFramesInside) {
            worstFramesInside = framesInside;
            worstInside = inside + " up to frame " + std::to_string(frame);
        }
    }
};

TEST_P(ShippedLevelsTest, NoTowerPieceRisesAndTheCharacterStaysOutOfSolids) {
    eng::Engine engine;
    engine.screenWidth = 720;
    engine.screenHeight = 1280;
    engine.SetBuildList(gametest::ShippedBuildList());
    engine.LoadScene(0);
    engine.FlushLoads();
    eng::DriverOptions oneLevel;
    oneLevel.levels = 1;
    AutoPlayer player(oneLevel);
    Watch watch;
    long frame = 1;
    for (; frame < kFrameLimit && !player.Finished(); ++frame) {
        player.BeforeFrame(engine);
        engine.Step(kDt);
        watch.Look(engine, frame);
    }
    ASSERT_TRUE(player.Finished()) << "the level did not end in " << kFrameLimit << " frames";
    ASSERT_EQ(player.ExitStatus(), 0) << player.Summary();
    if (GetParam().towers) {
        EXPECT_GT(watch.towersSeen, 0) << "no tower was watched";
    }
    EXPECT_LE(watch.worstRise, 0.05f) << "a whole block rose out of its stack: " << watch.risingBlock;
    EXPECT_LT(watch.highestOverCamera, 0) << "a piece of a tower rose above the camera: " << watch.highestPiece;
    EXPECT_LE(watch.worstFramesInside, kMostFramesInside)
        << "the character stood " << watch.worstFramesInside << " frames inside " << watch.worstInside;
}

// Every shipped level scene from the record of the level before it (one house a level: the n-th
// scene builds house n - 1), and the centre stone tower's level as level 1's record would leave it
// with the two seeds that once launched its last stone block into the camera (0) and walked the
// character through that tower (1).
std::vector<LevelCase> Cases() {
    std::vector<LevelCase> cases;
    const int scenes = int(gametest::ShippedBuildList().size()) - 1;
    for (int n = 1; n <= scenes; ++n)
        cases.push_back({"Level" + std::to_string(n), n, n - 1, n - 1, 7, n >= kFirstTowerScene});
    for (int seed : {0, 1})
        cases.push_back({"Level" + std::to_string(kCentreStoneScene) + "AfterLevel1Seed" + std::to_string(seed),
                         kCentreStoneScene, 1, kCentreStoneScene - 1, seed, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLevelsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
