#pragma once
// A small level end for the end-game tests: the value store, the run director, a hole point and
// helpers to build houses from a compact description.
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "engine/core/Content.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/runner/GameManager.h"
#include "game/values/ValueManager.h"

namespace gametest {

inline void PutTemplate(const std::string& name, const std::string& json) {
    auto tpl = std::make_shared<eng::Template>();
    tpl->root_ = eng::BuildObject(nlohmann::json::parse(json), name);
    eng::Assets::Put(name, tpl);
}

// One group of a house: its pieces' materials ("Tree", "Stone", ...) and the groups (by number)
// it waits for.
struct GroupSpec {
    std::vector<std::string> pieces;
    std::vector<int> waitFor = {};
};

class EndGameTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        BaseAssets::BA::Settings->haptics = true;
        Build(R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"ValueList": [
            {"data": {"type": "Money"}}, {"data": {"type": "Tree"}}, {"data": {"type": "Stone"}},
            {"data": {"type": "Glass"}}, {"data": {"type": "Metal"}}, {"data": {"type": "Brick"}}]}}]})");
        gm = Build(R"({"name": "Director", "components": [{"type": "GameManager",
                       "fields": {"winDelay": 0, "loseDelay": 0}}]})")
                 ->GetComponent<GameManager>();
        Build(R"({"name": "Hole", "position": [0, -1, 30], "components": [{"type": "HoleCenter"}]})");
    }

    // A house JSON object: groups with ids 1000 + i so that wait targets can name them.
    static std::string HouseJson(const std::vector<GroupSpec>& groups, const std::string& extra = "") {
        std::string s =
            R"({"name": "House", "position": [0, 0, 30], "components": [{"type": "House", "fields": {"levelArray": [1])" +
            extra + R"(}}], "children": [)";
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g) s += ",";
            s += R"({"id": )" + std::to_string(1000 + g) + R"(, "name": "Group)" + std::to_string(g) +
                 R"(", "components": [{"type": "HousePieceParent", "fields": {"waitTargets": [)";
            for (size_t w = 0; w < groups[g].waitFor.size(); ++w)
                s += (w ? "," : "") + std::string(R"({"ref": )") + std::to_string(1000 + groups[g].waitFor[w]) + "}";
            s += R"(]}}], "children": [)";
            for (size_t p = 0; p < groups[g].pieces.size(); ++p) {
                if (p) s += ",";
                s += R"({"name": "Piece", "position": [)" + std::to_string(p) + R"(, 1, 0], "components": [
                      {"type": "HousePiece", "fields": {"_sourceType": ")" +
                     groups[g].pieces[p] + R"("}}]})";
            }
            s += "]}";
        }
        return s + "]}";
    }

    House* MakeHouse(const std::vector<GroupSpec>& groups, const std::string& extra = "") {
        House* h = Build(HouseJson(groups, extra))->GetComponent<House>();
        Step(1);  // its first tick sets it up
        return h;
    }

    void Give(Value::Type type, float amount) { ValueManager::Instance()->UpdateValue(type, amount); }
    float Current(Value::Type type) const { return ValueManager::Instance()->GetCurrent(type); }

    std::vector<int> PlacedGroups(const House* h) const {
        std::vector<int> out;
        for (const auto& g : h->pieceParents) out.push_back(g->_index);
        return out;
    }

    // Holds the finger for `frames` frames and lets go.
    void Hold(int frames) {
        PointerDown(360);
        Step(frames);
        PointerUp(360);
        Step(1);
    }

    GameManager* gm = nullptr;
};

}  // namespace gametest
