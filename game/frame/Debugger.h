#pragma once
// The frame's status messages: written to the engine log only when the settings' debug switch is on.
#include <string_view>

namespace BaseAssets {

class Debugger {
public:
    static void Log(std::string_view debug);
};

}  // namespace BaseAssets
