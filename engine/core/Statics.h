#pragma once
// Static state of the game that the dump shows (the hub's status, the progress record...).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Statics {
public:
    // Registers (or replaces) a named provider; it is called when a dump is written.
    static void Register(const std::string& name, std::function<nlohmann::json()> provider);
    static void Unregister(const std::string& name);
    static nlohmann::json Collect();
};

}  // namespace eng
