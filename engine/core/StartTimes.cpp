/*
 * Keeps a list of start-up milestones as cumulative milliseconds since library load; Mark appends
 * to it, and Parts derives each length by subtracting neighbours, from which Report builds its
 * text.
 */
#include "engine/core/StartTimes.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace eng {

namespace {
using Clock = std::chrono::steady_clock;
// Set when the library's statics are made, before main runs.
const Clock::time_point gLoaded = Clock::now();

std::vector<std::pair<std::string, double>>& Marks() {
    static std::vector<std::pair<std::string, double>> marks;
    return marks;
}
}  // namespace

double StartTimes::SinceLoadMs() { return std::chrono::duration<double, std::milli>(Clock::now() - gLoaded).count(); }

void StartTimes::Mark(const std::string& part) {
    auto& marks = Marks();
    if (std::any_of(marks.begin(), marks.end(), [&](const auto& m) { return m.first == part; })) return;
    marks.emplace_back(part, SinceLoadMs());
}

std::vector<std::pair<std::string, double>> StartTimes::Parts() {
    std::vector<std::pair<std::string, double>> parts;
    // Marks at 10.1 and 32.1 give lengths 10.1 and 22.0; starting from 0 makes the first part run
    // from library load.
    double last = 0;
    for (const auto& [name, at] : Marks()) {
        parts.emplace_back(name, at - last);
        last = at;
    }
    return parts;
}

std::string StartTimes::Report() {
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    const auto parts = Parts();
    for (size_t i = 0; i < parts.size(); ++i) line << (i ? ", " : "") << parts[i].first << " " << parts[i].second << " ms";
    line << "; in all " << (Marks().empty() ? 0.0 : Marks().back().second) << " ms";
    return line.str();
}

// The load time stays, so the first part marked after a reset is still measured from library load.
void StartTimes::Reset() { Marks().clear(); }

}  // namespace eng
