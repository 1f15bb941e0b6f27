// Opens the engine's window and draws a few frames, as the game does, so that the system's window
// and GL libraries make their allocations; with "leak" it also loses one block of its own. The
// sanitizer test runs it with the repository's leak suppressions: the plain run must be clean and
// the leaking run must still be reported.
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"

namespace {

// Not inlined and not static, so that the report names it.
[[gnu::noinline]] char* DeliberateLeak() {
    char* lost = new char[4242];
    std::memset(lost, 7, 4242);
    return lost;
}

char* volatile kept = nullptr;

}  // namespace

int main(int argc, char** argv) {
    {
        eng::Engine engine;
        auto window = eng::Platform::windowFactory()(eng::WindowOptions{});
        eng::InputState input;
        for (int i = 0; i < 3; ++i) {
            window->PumpEvents(input);
            engine.Step(1.0f / 60);
            window->Present(engine);
        }
    }
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        kept = DeliberateLeak();
        kept = nullptr;  // the last pointer to it is gone
    }
    std::puts("leak probe: done");
    return 0;
}
