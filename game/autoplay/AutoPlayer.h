#pragma once
// The game playing itself through the finger, as a player at the screen would: it taps PLAY, steers
// the character by dragging towards what is worth meeting ahead and away from what hurts, keeps the
// finger down at the house, and taps the end panel's button to go on. It only looks at the scene as
// it is shown (positions, the numbers on gates, lit lanes, the house's needs), never at what the
// random source will draw next, so with a fixed time step and seed its runs repeat exactly.
// With buyUpgrades it first buys, at the menu, the cheapest upgrade the money pays, one at a time;
// with a report file it writes one JSON line per finished level (scripts/balance.py reads them).
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/math/Vec2.h"
#include "game/autoplay/LaneChooser.h"

namespace eng {
class Engine;
}
namespace BaseAssets {
class ButtonScript;
}

class AutoPlayer : public eng::FrameDriver {
public:
    explicit AutoPlayer(const eng::DriverOptions& options);

    void BeforeFrame(eng::Engine& engine) override;
    bool Finished() const override { return finished_; }
    int ExitStatus() const override { return failure_.empty() ? 0 : 1; }
    std::string Summary() const override;

    std::int64_t levelsFinished() const { return levelsFinished_; }
    // A level that takes longer than this (game seconds from its start) is reported as stuck.
    float levelTimeLimit = 600;

private:
    enum class Phase { Menu, Run, End };
    void Press(eng::Engine& engine, eng::Vec2 at);
    void Move(eng::Engine& engine, eng::Vec2 to);
    void Release(eng::Engine& engine);
    // Taps the shown button with this label, once it is the topmost thing under its centre.
    bool TapButton(eng::Engine& engine, const std::string& label);
    bool TapObject(eng::Engine& engine, BaseAssets::ButtonScript& button);
    // At the menu: taps the cheapest upgrade the money pays; false when none is paid.
    bool BuyUpgrade(eng::Engine& engine);
    void Steer(eng::Engine& engine);
    // The report's record of the level being played: opened when its run starts, closed by its end.
    void StartRecord(eng::Engine& engine);
    void EndRecord(bool won);
    void WriteRecord(const std::string& result);
    std::vector<SeenThing> Look(float playerX, float playerZ) const;
    void Fail(std::string why);

    eng::DriverOptions options_;
    bool fingerDown_ = false;
    eng::Vec2 finger_{};
    bool tapping_ = false;  // a tap's press went down last frame; lift it now
    int statusSeen_ = -1;
    std::int64_t levelsFinished_ = 0;
    float levelStart_ = 0;
    long taps_ = 0;
    float nextTap_ = 0;  // a tapped button may take a moment to act; do not tap it twice
    bool finished_ = false;
    std::string failure_;

    // Money then the five materials, in Value::Type order.
    using Counts = std::array<float, 6>;
    struct Record {
        bool open = false;     // a run started and its line is not written yet
        bool ended = false;    // the run was won or lost
        std::string result;    // "won" or "lost"
        int level = 0;         // 1-based, as the menu shows it
        int scene = -1;
        std::string house;
        int houseIndex = 0;
        bool loop = false;
        float start = 0, seconds = 0;
        float builtBefore = 0, builtAfter = 0;
        int housePieces = 0;
        Counts haveBefore{}, earnedBefore{}, spentBefore{}, needsBefore{}, shortAtEnd{};
        int hammerYear = 0;
        float hammerPower = 0, hammerFireRate = 0, hammerRange = 0;
    };
    Record record_;
    // Upgrade levels when the menu came up: the difference at the run's start was bought.
    std::map<std::string, int> menuLevels_;
    float spentOnUpgrades_ = 0;
    std::ofstream report_;
};
