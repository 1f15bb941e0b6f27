#pragma once
// The collider shapes: box, sphere, capsule and convex hull.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// Added by code to an object with a mesh, a box, sphere or capsule collider fits the mesh's
// bounds (size and centre; radius; the longest axis as the capsule's direction).
class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};
    void Reset() override;

protected:
    ShapeDesc Describe(const Vec3& scale) const override;
    bool ShapeChanged() const override { return !(size == applied_); }
    void MarkShapeApplied() override { applied_ = size; }

private:
    Vec3 applied_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    void Reset() override;

protected:
    ShapeDesc Describe(const Vec3& scale) const override;
    bool ShapeChanged() const override { return radius != applied_; }
    void MarkShapeApplied() override { applied_ = radius; }

private:
    float applied_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis of the height: 0 = x, 1 = y, 2 = z
    void Reset() override;

protected:
    ShapeDesc Describe(const Vec3& scale) const override;
    bool ShapeChanged() const override { return radius != ar_ || height != ah_ || direction != ad_; }
    void MarkShapeApplied() override { ar_ = radius, ah_ = height, ad_ = direction; }

private:
    float ar_ = 0.5f, ah_ = 2;
    int ad_ = 1;
};

// Always convex: the hull of the given points (local space).
class MeshCollider final : public Collider {
public:
    std::vector<Vec3> points;
    bool convex = true;

protected:
    ShapeDesc Describe(const Vec3& scale) const override;
    bool ShapeChanged() const override { return points != applied_; }
    void MarkShapeApplied() override { applied_ = points; }

private:
    std::vector<Vec3> applied_;
};

}  // namespace eng
