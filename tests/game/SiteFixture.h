#pragma once
// A construction site built in code for the site's tests: floors of pieces under a constructor, a
// stock set by hand, and the finger driven frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "engine/core/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ABTest.h"
#include "game/construction/ConstructResource.h"
#include "game/construction/ConstructionDataHolder.h"
#include "game/construction/Constructor.h"
#include "game/construction/Floor.h"
#include "game/construction/ResourceManager.h"
#include "game/construction/ResourceQueue.h"

namespace sitetest {

using Pellwick::ResourceType;

// One floor: a count of pieces per kind, in this order in the floor's children.
struct FloorSpec {
    std::vector<std::pair<std::string, int>> pieces;  // kind name, count
};

class SiteTest : public gametest::FrameTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        FrameTest::SetUp();
        Pellwick::ResourceManager::_isItInitilized = false;
        ABTest::BalancingVariant = ABTest::BalancingVariants::Demolished;
        Constructor::OnFinal.Clear();
        UseQueue({ResourceType::Brick, ResourceType::Paint});
    }

    void UseQueue(std::vector<ResourceType> kinds) {
        auto q = std::make_shared<Pellwick::ResourceQueue>();
        q->_resourceTypes = std::move(kinds);
        eng::Assets::Put<Pellwick::ResourceQueue>("TestQueue", q);
    }

    // A site of the floors; the roof (if any) is the last floor and comes after floor roofIndex.
    // Extra constructor fields go in `fields`, extra root components in `components`.
    eng::Object* BuildSite(const std::vector<FloorSpec>& floors, int roofFloor = -1, int roofIndex = 0,
                           const std::string& fields = "", const std::string& components = "") {
        std::string children;
        int id = 100;
        for (size_t f = 0; f < floors.size(); ++f) {
            std::string pieces;
            for (const auto& [kind, count] : floors[f].pieces)
                for (int k = 0; k < count; ++k) {
                    const int rid = ++id;
                    if (!pieces.empty()) pieces += ",";
                    pieces += R"({"name":")" + kind + std::to_string(k) + R"(","components":[
                        {"type":"MeshFilter","fields":{"mesh":"Cube"}},{"type":"MeshRenderer","id":)" +
                              std::to_string(rid) + R"(},
                        {"type":"ConstructResource","fields":{"_resourceType":")" +
                              kind + R"(","_renderers":[{"ref":)" + std::to_string(rid) + "}]}}]}";
                }
            if (!children.empty()) children += ",";
            children += R"({"name":"Floor )" + std::to_string(f) + R"(","components":[{"type":"Floor","id":)" +
                        std::to_string(10 + f) + R"(}],"children":[)" + pieces + "]}";
        }
        std::string roof = roofFloor >= 0 ? R"(,"_roofFloor":{"ref":)" + std::to_string(10 + roofFloor) +
                                                R"(},"_roofIndex":)" + std::to_string(roofIndex)
                                          : "";
        return Build(R"({"name":"Site","components":[
            {"type":"Constructor","fields":{"_resourceQueue":"TestQueue")" +
                     roof + fields + R"(}},{"type":"ConstructionDataHolder"})" + components + R"(],"children":[)" +
                     children + "]}");
    }

    void Stock(ResourceType kind, float amount) { Pellwick::ResourceManager::ResourceDict()[kind] = amount; }
    float StockOf(ResourceType kind) { return Pellwick::ResourceManager::ResourceDict()[kind]; }

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Until the constructor may build (1.5 s and a frame after its first tick).
    void StartUp() { Frames(100); }
    void Press() { engine.input().Push({eng::InputEvent::Kind::PointerDown, eng::Key::None, {360, 600}}); }
    void Release() { engine.input().Push({eng::InputEvent::Kind::PointerUp, eng::Key::None, {360, 600}}); }

    Constructor& Site() { return *Constructor::Instance(); }
    // The floor's pieces of a kind, in child order.
    std::vector<ConstructResource*> Pieces(int floor, const std::string& kind) {
        std::vector<ConstructResource*> out;
        eng::Object* f = engine.Find("Site/Floor " + std::to_string(floor));
        for (auto* p : f->GetComponentsInChildren<ConstructResource>(true))
            if (p->object().name.rfind(kind, 0) == 0) out.push_back(p);
        return out;
    }
    static bool Shown(const ConstructResource* p) {
        for (const auto& r : p->_renderers)
            if (!r || !r->enabled()) return false;
        return true;
    }
    // Which pieces of the kind on the floor are shown, as a text of 0s and 1s.
    std::string ShownMap(int floor, const std::string& kind) {
        std::string s;
        for (auto* p : Pieces(floor, kind)) s += Shown(p) ? '1' : '0';
        return s;
    }
    // Holds the finger for up to `frames` frames and returns the most pieces placed in one frame.
    int HoldAndCount(int frames) {
        Press();
        int most = 0;
        for (int i = 0; i < frames; ++i) {
            const int before = Site()._currentResourceCount;
            Frame();
            most = std::max(most, Site()._currentResourceCount - before);
        }
        return most;
    }
};

}  // namespace sitetest
