// The game executable: parses the command line and runs the app loop.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Platform.h"
#include "game/autoplay/AutoPlayer.h"

// Installs a factory that builds an AutoPlayer from the driver options, parses the arguments after
// the program name and returns what the app loop returns; a command line that fails to parse exits
// with 2.
int main(int argc, char** argv) {
    eng::Platform::SetDriverFactory(
        [](const eng::DriverOptions& options) { return std::make_unique<AutoPlayer>(options); });
    std::vector<std::string> args(argv + 1, argv + argc);
    const eng::ParseResult parsed = eng::ParseCommandLine(args);
    if (!parsed.ok) {
        std::cerr << "lumberlane: " << parsed.error << "\n";
        return 2;
    }
    return eng::RunApp(parsed.options);
}
