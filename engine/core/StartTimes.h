#pragma once
// Where the time to the first frame on screen goes: each part of the start (the video system, the
// GL context, the programs, the first scene, the first frame) marks its end, in milliseconds since
// the engine's library was loaded (just before main; the dynamic loader's work comes before it).
// `--start-times` prints the parts once the first frame is on screen.
#include <string>
#include <utility>
#include <vector>

namespace eng {

class StartTimes {
public:
    // Milliseconds since the engine's library was loaded.
    static double SinceLoadMs();
    // The part that ends now; parts are kept in the order they end. Later marks of a part that is
    // already kept are ignored (a second window or scene is no longer the start).
    static void Mark(const std::string& part);
    // Each kept part with its own length in ms (from the end of the part before it).
    static std::vector<std::pair<std::string, double>> Parts();
    // One line: "video 10.1 ms, gl context 22.0 ms, ...; in all 150.2 ms".
    static std::string Report();
    static void Reset();
};

}  // namespace eng
