#pragma once
// How long the program's own work took per frame: the engine's step plus handing the frame to the
// renderer, without the wait for the display or the browser. The app loop (desktop or web) measures
// each frame around that work and records it here; tests and the state probe read it.
#include <array>
#include <cstddef>

namespace eng {

class WorkMeter {
public:
    static constexpr std::size_t kWindow = 120;  // frames in the recent mean and max

    static WorkMeter& Global();

    // One frame's work: the engine's step alone and the whole (step plus render submit), in ms.
    void Record(double stepMs, double workMs);
    void Reset() { *this = WorkMeter(); }

    struct Figures {
        double mean = 0, max = 0;
    };
    // Over the last kWindow frames (or fewer, so far).
    Figures Recent() const;
    Figures RecentStep() const;
    std::size_t recentCount() const { return count_ < kWindow ? count_ : kWindow; }
    // Since the start (or the last Reset): frames recorded and their summed work.
    std::size_t frames() const { return count_; }
    double totalMs() const { return totalMs_; }
    double totalStepMs() const { return totalStepMs_; }
    double maxMs() const { return maxMs_; }

    // A steady clock in milliseconds, for the loops that measure.
    static double NowMs();

private:
    Figures Over(const std::array<double, kWindow>& ring) const;
    std::array<double, kWindow> work_{}, step_{};
    std::size_t count_ = 0;
    double totalMs_ = 0, totalStepMs_ = 0, maxMs_ = 0;
};

}  // namespace eng
