#pragma once
// What a window drew, frame by frame, so that the same triangles can be drawn again by other code
// (the benchmark that sets the renderer against a bare OpenGL loop). Filled by the GL backend while
// RenderWorld::record is set; holds copies, so it outlives the meshes and canvases it saw.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace eng {

struct DrawRecord {
    struct MeshData {
        std::vector<Vec3> positions, normals;
        std::vector<uint32_t> indices;
    };
    // One instanced draw of the view: a mesh's index range at each of the models, in its colour.
    struct Draw {
        uint32_t mesh = 0;  // into meshes
        uint32_t firstIndex = 0, indexCount = 0;
        bool blended = false;
        Mat4 viewProj;
        std::vector<Mat4> models;
        std::vector<Color> colors;
    };
    // UI, labels and particles: coloured triangles in their own space.
    struct Triangles {
        bool additive = false;
        Mat4 viewProj;
        std::vector<Vec3> positions;
        std::vector<Color32> colors;
        std::vector<uint32_t> indices;
    };
    struct Frame {
        int width = 0, height = 0;
        std::vector<Draw> draws;
        std::vector<Triangles> sprites;  // drawn after the draws, in order
    };

    std::vector<MeshData> meshes;
    std::map<std::pair<uint64_t, uint64_t>, uint32_t> meshIndex;  // (mesh id, version) -> meshes
    std::vector<Frame> frames;

    size_t triangles(const Frame& f) const {
        size_t n = 0;
        for (const Draw& d : f.draws) n += d.indexCount / 3 * d.models.size();
        for (const Triangles& t : f.sprites) n += t.indices.size() / 3;
        return n;
    }
};

}  // namespace eng
