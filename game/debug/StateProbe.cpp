/*
 * Builds a snapshot of the running game as JSON when asked, by reading the engine, the game's
 * singletons and the saved record at that moment. StateJson puts together the parts made by the
 * helpers above it, and ll_state offers the same text through a C interface. Where the player, the
 * house, the run's counters or the asked button do not exist, their keys are still present with
 * null, so a reader can tell absence from zero.
 */
#include "game/debug/StateProbe.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/WorkMeter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/frame/ButtonScript.h"
#include "game/runner/PlayerManager.h"
#include "game/values/ValueManager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Keeps the linker from dropping the function as unused and exports it to the page's JavaScript.
#define LL_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define LL_EXPORT
#endif

namespace StateProbe {

namespace {

using nlohmann::json;
using BaseAssets::BA;

// Paired by index with kKindNames: the loops run to the size of this array and read the name at
// the same place, so a new kind needs an entry in both, in the same order.
constexpr Value::Type kKinds[] = {Value::Type::Money, Value::Type::Tree,  Value::Type::Stone,
                                  Value::Type::Glass, Value::Type::Metal, Value::Type::Brick};
constexpr const char* kKindNames[] = {"Money", "Tree", "Stone", "Glass", "Metal", "Brick"};

const char* StatusName(BA::GameStatus s) {
    switch (s) {
        case BA::GameStatus::Load: return "Load";
        case BA::GameStatus::Start: return "Start";
        case BA::GameStatus::Playing: return "Playing";
        case BA::GameStatus::Win: return "Win";
        case BA::GameStatus::Lose: return "Lose";
    }
    // Reached for a value outside the cases above, so the caller still gets a valid string.
    return "Unknown";
}

json Record() {
    json r = json::object();
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        // A kind the record has no entry for is reported as 0.0, not as null.
        const Value::Data* d = BA::SaveData.gameValues.Find(kKinds[i]);
        r[kKindNames[i]] = d ? double(d->current) : 0.0;
    }
    return r;
}

json RunValues() {
    const ValueManager* values = ValueManager::Instance();
    if (!values) return nullptr;
    json r = json::object();
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        // A negative reading becomes null, while 0 stays a number: -1 gives null, 0 gives 0.0.
        const float v = values->GetCurrent(kKinds[i]);
        r[kKindNames[i]] = v < 0 ? json(nullptr) : json(double(v));
    }
    return r;
}

json Point(eng::Vec3 p) { return json::array({p.x, p.y, p.z}); }

// The house's progress, and where its placed pieces stand on average: around the house, unless
// something sends them off to one side.
json HouseProgress(eng::Engine& engine) {
    const House* house = House::Instance();
    if (!house) return nullptr;
    eng::Vec3 sum{0, 0, 0};
    int placed = 0;
    for (const HousePiece* piece : engine.FindObjectsOfType<HousePiece>())
        if (piece->placed) {
            sum = sum + piece->transform().position();
            ++placed;
        }
    // With no piece placed the centre is null, which also avoids dividing by zero. Two placed
    // pieces at x 2 and 4 sum to 6 and, times 0.5, give 3.
    return {{"progress", house->BuildPercent()},
            {"building", house->IsBuilding()},
            {"started", house->buildingStarted},
            {"pieces", house->totalPieceCount},
            {"position", Point(house->transform().position())},
            {"placed", placed},
            {"placedCentre", placed ? Point(sum * (1.0f / float(placed))) : json(nullptr)}};
}

json Work() {
    const eng::WorkMeter& m = eng::WorkMeter::Global();
    // Mean and max come from one result, so they describe the same stretch of frames.
    const auto recent = m.Recent();
    return {{"frames", m.frames()},         {"totalMs", m.totalMs()},         {"totalStepMs", m.totalStepMs()},
            {"recentFrames", m.recentCount()}, {"recentMeanMs", recent.mean}, {"recentMaxMs", recent.max},
            {"recentStepMeanMs", m.RecentStep().mean}};
}

// The first shown button with this label, its rectangle from the top-left, and whether a tap at its
// centre would reach it (nothing such as a fade lies over it).
json Button(eng::Engine& engine, const std::string& label) {
    // Without this, an empty request would match a button that has no text.
    if (label.empty()) return nullptr;
    for (BaseAssets::ButtonScript* b : engine.FindObjectsOfType<BaseAssets::ButtonScript>()) {
        if (!b->isActiveAndEnabled() || b->buttonText != label) continue;
        const auto* rect = b->object().GetComponent<eng::RectTransform>();
        if (!rect) continue;
        eng::Vec3 c[4];
        rect->GetWorldCorners(c);
        // Two opposite corners are enough for the extents; min and max make the result independent
        // of which corner comes first.
        const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
        const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
        const eng::Vec2 centre{(left + right) * 0.5f, (bottom + top) * 0.5f};
        bool onTop = false;
        // The topmost object may be a child of the button, such as its text, so the walk goes up
        // through the parents looking for the button itself. No hit at all leaves onTop false.
        if (eng::Object* hit = eng::EventSystem::Instance().TopmostAt(centre))
            for (eng::Transform* t = &hit->transform(); t; t = t->parent())
                if (&t->object() == &b->object()) onTop = true;
        // Corners count up from the bottom of the screen and the result counts down from the top,
        // so y is taken from the upper edge: on a screen 800 high, top 300 and bottom 200 give y
        // 500 and height 100. The hit test above uses the unflipped centre.
        return {{"name", label},
                {"x", left},
                {"y", float(engine.screenHeight) - top},
                {"width", right - left},
                {"height", top - bottom},
                {"onTop", onTop}};
    }
    return nullptr;
}

}  // namespace

std::string StateJson(eng::Engine& engine, const std::string& button) {
    json s;
    s["scene"] = engine.activeScene().name;
    s["sceneIndex"] = engine.activeScene().buildIndex;
    s["status"] = StatusName(BA::gameStatus);
    s["level"] = BA::Level();
    const PlayerManager* player = PlayerManager::Instance();
    // Along the road, and across it (where the finger has steered the character).
    s["distance"] = player ? json(player->transform().position().z) : json(nullptr);
    s["side"] = player ? json(player->transform().position().x) : json(nullptr);
    s["record"] = Record();
    s["recordSaves"] = BA::recordSaves;
    s["run"] = RunValues();
    s["house"] = HouseProgress(engine);
    s["frame"] = engine.time().frameCount;
    s["time"] = engine.time().unscaledTime;
    s["work"] = Work();
    // With --frame-profile: each timed part's summed seconds since the start.
    if (engine.profileFrames) s["profile"] = engine.frameTimes();
    s["screen"] = {{"width", engine.screenWidth}, {"height", engine.screenHeight}};
    s["button"] = Button(engine, button);
    return s.dump();
}

}  // namespace StateProbe

extern "C" LL_EXPORT const char* ll_state(const char* button) {
    // Static so that the returned pointer outlives the call; the next call assigns to the same
    // string, so a caller has to copy the text before asking again.
    static std::string text;
    // Checked first because the page can call this before an engine exists; it then gets a JSON
    // object with an error key.
    if (!eng::Engine::HasCurrent()) {
        text = R"({"error":"no engine is running"})";
        return text.c_str();
    }
    // A null pointer must not reach std::string's constructor, so it is turned into an empty
    // label.
    text = StateProbe::StateJson(eng::Engine::Current(), button ? button : "");
    return text.c_str();
}
