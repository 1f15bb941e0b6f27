/*
 * Collects per-frame timings twice over: rings of the latest frames for recent figures, and
 * running totals since the last reset.
 */
#include "engine/core/WorkMeter.h"

#include <algorithm>
#include <chrono>

namespace eng {

WorkMeter& WorkMeter::Global() {
    static WorkMeter meter;
    return meter;
}

void WorkMeter::Record(double stepMs, double workMs) {
    // Frame 121 has count_ 120, so it lands in slot 0 and replaces the oldest entry.
    work_[count_ % kWindow] = workMs;
    step_[count_ % kWindow] = stepMs;
    ++count_;
    totalMs_ += workMs;
    totalStepMs_ += stepMs;
    maxMs_ = std::max(maxMs_, workMs);
}

WorkMeter::Figures WorkMeter::Over(const std::array<double, kWindow>& ring) const {
    const std::size_t n = recentCount();
    Figures f;
    if (n == 0) return f;
    double sum = 0;
    // Slots fill from 0, so the first n are valid even before the ring is full.
    for (std::size_t i = 0; i < n; ++i) {
        sum += ring[i];
        f.max = std::max(f.max, ring[i]);
    }
    f.mean = sum / double(n);
    return f;
}

WorkMeter::Figures WorkMeter::Recent() const { return Over(work_); }
WorkMeter::Figures WorkMeter::RecentStep() const { return Over(step_); }

double WorkMeter::NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
