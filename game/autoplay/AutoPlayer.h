#pragma once
// The game playing itself through the finger, as a player at the screen would: it taps PLAY, steers
// the character by dragging towards what is worth meeting ahead and away from what hurts, keeps the
// finger down at the house, and taps the end panel's button to go on. It only looks at the scene as
// it is shown (positions, the numbers on gates, lit lanes, the house's needs), never at what the
// random source will draw next, so with a fixed time step and seed its runs repeat exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/math/Vec2.h"
#include "game/autoplay/LaneChooser.h"

namespace eng {
class Engine;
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
    void Steer(eng::Engine& engine);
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
};
