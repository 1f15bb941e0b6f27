#pragma once
// Project-wide physics settings: gravity, which layers meet, whether queries see triggers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vec3.h"

namespace eng {

constexpr int kLayerCount = 32;

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    // masks[a] bit b: layers a and b meet. Kept symmetric.
    std::array<uint32_t, kLayerCount> masks;
    // Names of the layers the project uses ("" for unnamed ones), and its tags.
    std::array<std::string, kLayerCount> layerNames;
    std::vector<std::string> tags;

    PhysicsSettings() { masks.fill(0xffffffffu); }
    bool Meet(int a, int b) const { return (masks[size_t(a)] >> b) & 1u; }
    void SetMeet(int a, int b, bool meet);

    // Reads the settings file format (see PhysicsSettings.cpp); throws ContentError naming `file`.
    static PhysicsSettings FromJson(const nlohmann::json& j, const std::string& file);
    // assets/physics.json when it exists, else the defaults.
    static PhysicsSettings LoadProject();
};

}  // namespace eng
