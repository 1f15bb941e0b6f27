#pragma once
// What a test outside the program needs to see of the running game, as one JSON text: the scene,
// the level and the run's status, the character's distance along the road and its place across
// it, money and materials (the saved record and the run's counters), the house's progress, the
// frame count, the frames' own work time, and where a named button is on the screen. The web page
// exports it as `ll_state` so a browser test can read the game and tap its buttons at their places.
#include <string>

namespace eng {
class Engine;
}

namespace StateProbe {

// The state of the engine's running game. `button` names a shown button by its label ("PLAY");
// its rectangle is in screen pixels from the top-left corner, as a page's canvas counts them.
std::string StateJson(eng::Engine& engine, const std::string& button = {});

}  // namespace StateProbe

// For the page: the current engine's state as JSON text, valid until the next call. A null or empty
// button asks for no rectangle.
extern "C" const char* ll_state(const char* button);
