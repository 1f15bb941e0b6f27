#pragma once
// Small stateless helpers for vectors, rotations, colours and rounding shared by the game's parts.
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class Utils {
public:
    // Two-decimal rounding, halves to even (0.125 -> 0.12, 0.375 -> 0.38). A modifiable variable is
    // rounded in place; anything else gives the rounded value.
    static void TwoDigits(float& value);
    static float TwoDigits(const float& value);

    // Offsets the colour in hue/saturation/value space without clamping the result; alpha becomes 1.
    static eng::Color AddHSVToRGB(eng::Color color, float h, float s, float v);

    static eng::Quat LookAt(eng::Vec3 position, eng::Vec3 target, bool reverse = false, bool zeroY = false);
    static eng::Vec3 Direction(eng::Vec3 position1, eng::Vec3 position2, bool reverse = false, bool zeroY = false);

    // Nearest by transform position; ties keep the earlier one; null for an empty list.
    static eng::Object* GetClosestObject(eng::Vec3 origin, const std::vector<eng::Object*>& gameObjects);
    // Nearest object owning a collider in the sphere, measured to the collider's transform position
    // (not to its surface); ties keep the earlier hit; null when nothing overlaps. Triggers count
    // as the global physics setting says.
    static eng::Object* GetClosestObject(eng::Vec3 origin, float radius, int layerMask);
    // The object of every collider in the sphere, in query order: not sorted, and an object with
    // two colliders in the sphere appears twice.
    static std::vector<eng::Object*> GetClosestObjects(eng::Vec3 origin, float radius, int layerMask);

    // Points on a horizontal ring. x is scaled by the radius twice (kept as it always behaved);
    // nothing relies on the shape for radii other than 1.
    static std::vector<eng::Vec3> GetPositionsInRadius(int count, float radius);

    static eng::Vec3 ChangeVector(eng::Vec3 defaultVector, eng::Vec3 changeVector, bool x, bool y, bool z);
    // Unsigned angle in degrees; 0 when either direction is zero.
    static float Angle(eng::Vec3 direction1, eng::Vec3 direction2);
    static float ReturnIn01Range(float start, float end, float value);

    // (value, index): the index is the last one holding the value exactly. Empty input throws
    // std::logic_error.
    static std::pair<float, int> GetHighestFloat(const std::vector<float>& values);
    static std::pair<float, int> GetLowestFloat(const std::vector<float>& values);
    // (mean, last index equal to the mean or 0).
    static std::pair<float, int> GetAvarage(const std::vector<float>& values);

    static eng::Vec3 MidPoint(const std::vector<eng::Vec3>& vectors);
    // 'x', 'y' or 'z' replaces that component; anything else returns the vector unchanged.
    static eng::Vec3 SetAxis(eng::Vec3 vector, char axis, float value);

    // The T on each collider's object for at most maxColliders hits (further hits are dropped
    // silently). Entry i belongs to hit i and is null when that object has no T, so callers must
    // check every entry.
    template <class T>
    static std::vector<T*> GetObjectsSphere(eng::Vec3 origin, float radius, int maxColliders, int layerMask) {
        std::vector<eng::Collider*> hits(BufferSize(maxColliders));
        const int n = eng::Physics::OverlapSphereNonAlloc(origin, radius, hits.data(), int(hits.size()), layerMask);
        return ComponentsOf<T>(hits, n);
    }
    template <class T>
    static std::vector<T*> GetObjectsBox(eng::Vec3 center, eng::Vec3 halfExtents, eng::Quat rotation, int maxColliders,
                                         int layerMask) {
        std::vector<eng::Collider*> hits(BufferSize(maxColliders));
        const int n =
            eng::Physics::OverlapBoxNonAlloc(center, halfExtents, hits.data(), int(hits.size()), rotation, layerMask);
        return ComponentsOf<T>(hits, n);
    }

private:
    // A negative capacity finds nothing rather than failing to allocate.
    static size_t BufferSize(int maxColliders) { return maxColliders > 0 ? size_t(maxColliders) : 0; }
    template <class T>
    static std::vector<T*> ComponentsOf(const std::vector<eng::Collider*>& hits, int n) {
        std::vector<T*> out;
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i) out.push_back(hits[size_t(i)]->object().GetComponent<T>());
        return out;
    }
};
