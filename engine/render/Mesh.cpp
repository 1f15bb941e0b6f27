/*
 * Builds the engine's primitive meshes in code and derives the data that goes with a mesh's
 * vertices. Flat shapes are put together from quads in a Builder, round ones by turning a profile
 * around the y axis in Lathe. Both paths end in Done, which calls UploadChanged to settle normals
 * and bounds and raise the version. Code that edits the arrays itself has to call UploadChanged
 * afterwards, or bounds and version stay as they were.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace eng {

void Mesh::UploadChanged() {
    // Only a differing count triggers new normals. After moving vertices without adding any, call
    // RecalculateNormals first, or the old normals stay.
    if (normals.size() != vertices.size()) RecalculateNormals();
    if (uv.size() != vertices.size()) uv.resize(vertices.size());
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh
    // that lies away from it.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    // Testing i + 2 skips an incomplete last triangle and cannot underflow on an empty list: with
    // 7 indices only i = 0 and 3 run.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Clockwise front faces in the left-handed world.
        const Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalized, so its length is twice the triangle's area and
        // larger triangles weigh more in a shared vertex's normal. Vertices duplicated at an edge
        // get separate normals, which keeps that edge hard.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = n.Normalized();
}

// A mesh without submeshes counts as one range over all its indices, whatever i is. Otherwise a
// bad i throws; a negative one becomes a huge size_t and throws too.
SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return {0, uint32_t(indices.size())};
    return subMeshes.at(size_t(i));
}

namespace {

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Grows the three arrays together, so their sizes match and UploadChanged keeps the normals
    // given here.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 t) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(t);
        return uint32_t(mesh->vertices.size() - 1);
    }
    // Quad a-b-c-d clockwise seen from the front (left-handed: front faces turn clockwise).
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        auto& i = mesh->indices;
        i.insert(i.end(), {a, b, c, a, c, d});
    }
    // A flat face from its centre, outward normal and two half-axes.
    void Face(Vec3 center, Vec3 n, Vec3 u, Vec3 v, Vec2 uvScale = {1, 1}) {
        // Order so that the triangles wind clockwise seen from outside.
        if (Vec3::Dot(Vec3::Cross(u, v), n) > 0) std::swap(u, v);
        // Going from -u-v by way of +v to +u+v is clockwise from outside only while cross(u, v)
        // points against n, which the swap above ensures.
        const uint32_t a = Vertex(center - u - v, n, {0, 0});
        const uint32_t b = Vertex(center - u + v, n, {0, uvScale.y});
        const uint32_t c = Vertex(center + u + v, n, {uvScale.x, uvScale.y});
        const uint32_t d = Vertex(center + u - v, n, {uvScale.x, 0});
        Quad(a, b, c, d);
    }
    std::shared_ptr<Mesh> Done() {
        mesh->UploadChanged();
        return mesh;
    }
};

// A surface of revolution around y: rings from bottom to top, each (radius, y, normal y part).
std::shared_ptr<Mesh> Lathe(const std::vector<Vec3>& profile, int segments) {
    Builder b;
    // profile: x = radius, y = height, z = normal's radial angle (radians) from horizontal
    for (size_t r = 0; r < profile.size(); ++r) {
        const float radius = profile[r].x, y = profile[r].y, tilt = profile[r].z;
        // The extra column at s == segments repeats the position of s = 0 but has texture u = 1,
        // so the last strip does not run the texture backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a = Mathf::PI * 2 * s / segments;
            const Vec3 dir{std::cos(a), 0, std::sin(a)};
            const Vec3 n = (dir * std::cos(tilt) + Vec3{0, std::sin(tilt), 0}).Normalized();
            b.Vertex(dir * radius + Vec3{0, y, 0}, n, {float(s) / segments, float(r) / (profile.size() - 1)});
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // With 4 segments a row holds 5 vertices: r = 1, s = 2 gives a = 7 and c = 12, hence
            // triangles 7, 12, 13 and 7, 13, 8.
            const uint32_t a = r * row + s, c = (r + 1) * row + s;
            // Seen from outside, going up then along +angle (counter-clockwise from above) is clockwise.
            b.mesh->indices.insert(b.mesh->indices.end(), {a, c, c + 1, a, c + 1, a + 1});
        }
    return b.Done();
}

// Adds its own rim vertices instead of sharing the wall's, because their normals point along y and
// the edge must stay hard.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    // Taken after the centre is added; the builder may already hold a wall, so indices cannot
    // start from 0.
    const uint32_t first = uint32_t(b.mesh->vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = Mathf::PI * 2 * s / segments;
        b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                 {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t p = first + s, q = first + s + 1;
        if (up)
            b.mesh->indices.insert(b.mesh->indices.end(), {center, q, p});
        else
            b.mesh->indices.insert(b.mesh->indices.end(), {center, p, q});
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    Builder b;
    const float h = 0.5f;
    // The half-axes may come in either order, as Face corrects the winding. Each face has its own
    // 4 vertices, 24 in all.
    b.Face({h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    b.Face({-h, 0, 0}, {-1, 0, 0}, {0, 0, h}, {0, h, 0});
    b.Face({0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    b.Face({0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, h});
    b.Face({0, 0, h}, {0, 0, 1}, {h, 0, 0}, {0, h, 0});
    b.Face({0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    std::vector<Vec3> profile;
    for (int r = 0; r <= rings; ++r) {
        // On a sphere the normal's tilt equals the latitude, so lat also serves as the profile's
        // third value. At -45 degrees radius and y are about 0.354 and -0.354.
        const float lat = -Mathf::PI / 2 + Mathf::PI * r / rings;
        profile.push_back({0.5f * std::cos(lat), 0.5f * std::sin(lat), lat});
    }
    // The proxy below is built with exactly the two limits, so the strict comparisons end the
    // recursion after one level.
    auto m = Lathe(profile, segments);
    // A sphere's shadow is a soft-edged disc: a twelve-sided one looks the same at a quarter of the
    // triangles, and spheres (tree crowns) are most of the triangles the shadow maps take.
    if (segments > kShadowSegments && rings > kShadowRings) m->shadowProxy = Sphere(kShadowSegments, kShadowRings);
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    std::vector<Vec3> profile;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere
        const float lat = -Mathf::PI / 2 + Mathf::PI / 2 * r / rings;
        profile.push_back({0.5f * std::cos(lat), -0.5f + 0.5f * std::sin(lat), lat});
    }
    // Starts at the equator again, 1 unit above the first one; the strip between these two rings
    // is the straight wall. The whole capsule spans y = -1 to 1.
    for (int r = 0; r <= rings; ++r) {  // top hemisphere
        const float lat = Mathf::PI / 2 * r / rings;
        profile.push_back({0.5f * std::cos(lat), 0.5f + 0.5f * std::sin(lat), lat});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    auto m = Lathe({{0.5f, -1, 0}, {0.5f, 1, 0}}, segments);
    Builder b;
    // Replaces the builder's empty mesh with the finished wall, so the caps append to it. The
    // second Done then updates the bounds and version again.
    b.mesh = m;
    Cap(b, 1, 0.5f, segments, true);
    Cap(b, -1, 0.5f, segments, false);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
    Builder b;
    // At least one cell, since n divides the positions and texture coordinates below.
    const int n = std::max(1, cells);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Vertex({-5 + 10.0f * x / n, 0, -5 + 10.0f * z / n}, {0, 1, 0}, {float(x) / n, float(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // With n = 2, the cell x = 1, z = 1 has a = 4 and the quad 4, 7, 8, 5.
            const uint32_t a = z * (n + 1) + x;
            b.Quad(a, a + n + 1, a + n + 2, a + 1);
        }
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Quad() {
    Builder b;
    // Faces -z: the corners run clockwise for a viewer on that side looking along +z.
    const uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
    const uint32_t c = b.Vertex({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
    const uint32_t d = b.Vertex({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
    const uint32_t e = b.Vertex({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
    b.Quad(a, c, d, e);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Slab(float width, float length, float thickness, float uvLength) {
    Builder b;
    // The slab is centred on x only: it rises from y = 0 to thickness and runs from z = 0 to
    // length.
    const float hw = width / 2, ht = thickness / 2, hl = length / 2;
    // Texture repeats along the length: length 10 with uvLength 2 gives 5 on the top face. Zero or
    // less gives one repeat and avoids the division.
    const float v = uvLength > 0 ? length / uvLength : 1;
    b.Face({0, thickness, hl}, {0, 1, 0}, {hw, 0, 0}, {0, 0, hl}, {1, v});
    b.Face({0, 0, hl}, {0, -1, 0}, {hw, 0, 0}, {0, 0, hl}, {1, v});
    b.Face({hw, ht, hl}, {1, 0, 0}, {0, 0, hl}, {0, ht, 0}, {v, 1});
    b.Face({-hw, ht, hl}, {-1, 0, 0}, {0, 0, hl}, {0, ht, 0}, {v, 1});
    b.Face({0, ht, length}, {0, 0, 1}, {hw, 0, 0}, {0, ht, 0});
    b.Face({0, ht, 0}, {0, 0, -1}, {hw, 0, 0}, {0, ht, 0});
    return b.Done();
}

// Names must match exactly, including case; an unknown one throws rather than returning null. Each
// successful call builds a new mesh.
std::shared_ptr<Mesh> Mesh::LoadAsset(const AssetPath& path) {
    const std::string& n = path.name;
    if (n == "Cube") return Cube();
    if (n == "Sphere") return Sphere();
    if (n == "Cylinder") return Cylinder();
    if (n == "Capsule") return Capsule();
    if (n == "Plane") return Plane();
    if (n == "Quad") return Quad();
    throw ContentError(n, "mesh name", "a built-in mesh: Cube, Sphere, Cylinder, Capsule, Plane or Quad");
}

}  // namespace eng
