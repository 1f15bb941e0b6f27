#pragma once
// The kinds of road section, their authored list entries and per-kind dimensions.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Vec3.h"

namespace eng {
class Material;
}

struct RoadAddition {
    eng::AssetRef<eng::Template> additionTemplate;
    float position = 0;
    eng::Vec3 offset{};
    bool stretch = false;
};

struct RoadData {
    enum class Type : int32_t { Game = 0, EndGame = 1 };
    Type type = Type::Game;
    float width = 8;
    float thickness = 1;
    eng::AssetRef<eng::Material> material;
    std::vector<RoadAddition> additions;
};

struct RoadType {
    RoadData::Type type = RoadData::Type::Game;
    float length = 10;
};

// Settings asset of the per-kind dimensions.
class RoadDataSettings : public eng::Asset {
public:
    // The first entry of that kind, or null.
    const RoadData* GetData(RoadData::Type type) const;
    std::vector<RoadData> roadDatas;
};
