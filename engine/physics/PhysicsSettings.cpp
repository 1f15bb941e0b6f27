// The settings file, assets/physics.json. Every key is optional:
//
//   {
//     "gravity": [0, -9.81, 0],        world units per second squared
//     "queriesHitTriggers": true,      whether ray casts and overlaps see triggers by default
//     "ignore": [[3, 8], [15, 15]],    pairs of layers (0 to 31) whose colliders never meet
//     "layers": {"3": "Ground"},       names of the layers the project uses (for people and the dump)
//     "tags": ["Finish", "Ground"]     the tags the project's content uses
//   }
//
// All other pairs of layers meet. Anything else in the file is a content error.
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Reflection.h"

namespace eng {

// Writes both mirrored bits so that Meet answers the same whichever layer comes first: SetMeet(3,
// 8, false) clears bit 8 of masks[3] and bit 3 of masks[8]. With a equal to b both lines touch the
// same bit, which does no harm. A layer outside 0 to 31 is ignored without an error, which also
// keeps the shifts below the width of the mask.
void PhysicsSettings::SetMeet(int a, int b, bool meet) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (meet) {
        masks[size_t(a)] |= 1u << b;
        masks[size_t(b)] |= 1u << a;
    } else {
        masks[size_t(a)] &= ~(1u << b);
        masks[size_t(b)] &= ~(1u << a);
    }
}

namespace {
// The type test comes first, so get is not reached for a string or a fraction; 3.0 is refused too,
// since the parser stores it as a float. Reading 64 bits keeps a large number from being narrowed
// into the range before it is compared.
bool IsLayer(const json& v) { return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < kLayerCount; }
}  // namespace

// Starts from the defaults and overwrites only what the file names, so an absent key keeps its
// default. The first bad entry throws, so a caller gets complete settings or none.
PhysicsSettings PhysicsSettings::FromJson(const json& j, const std::string& file) {
    if (!j.is_object())
        throw ContentError(file, "top level", "an object with \"gravity\", \"queriesHitTriggers\" and \"ignore\"");
    PhysicsSettings s;
    for (const auto& [key, v] : j.items()) {
        if (key == "gravity") {
            ReadContext cx;
            cx.file = file;
            cx.place = "gravity";
            Serializer<Vec3>::Read(v, s.gravity, cx);
        } else if (key == "queriesHitTriggers") {
            if (!v.is_boolean()) throw ContentError(file, "queriesHitTriggers", "true or false");
            s.queriesHitTriggers = v.get<bool>();
        } else if (key == "ignore") {
            if (!v.is_array()) throw ContentError(file, "ignore", "a list of layer pairs such as [[3, 8]]");
            for (size_t i = 0; i < v.size(); ++i) {
                const json& p = v[i];
                if (!p.is_array() || p.size() != 2 || !IsLayer(p[0]) || !IsLayer(p[1]))
                    throw ContentError(file, "ignore[" + std::to_string(i) + "]",
                                       "a pair of layers from 0 to 31, such as [3, 8]");
                // A pair naming one layer twice, such as [15, 15], stops that layer's colliders
                // from meeting each other.
                s.SetMeet(p[0].get<int>(), p[1].get<int>(), false);
            }
        } else if (key == "layers") {
            if (!v.is_object())
                throw ContentError(file, "layers", "an object of layer names such as {\"3\": \"Ground\"}");
            for (const auto& [number, name] : v.items()) {
                // Stays -1 when stoi throws, as for "abc" or a number too large for int. For "3x"
                // stoi returns 3 but uses one character of two, so the length check sets it back
                // to -1.
                int layer = -1;
                try {
                    size_t used = 0;
                    layer = std::stoi(number, &used);
                    if (used != number.size()) layer = -1;
                } catch (const std::exception&) {}
                if (layer < 0 || layer >= kLayerCount)
                    throw ContentError(file, "layers/" + number, "a layer number from 0 to 31 as the key");
                if (!name.is_string() || name.get<std::string>().empty())
                    throw ContentError(file, "layers/" + number, "a layer name in double quotes");
                s.layerNames[size_t(layer)] = name.get<std::string>();
            }
        } else if (key == "tags") {
            if (!v.is_array()) throw ContentError(file, "tags", "a list of tag names such as [\"Finish\"]");
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string() || v[i].get<std::string>().empty())
                    throw ContentError(file, "tags[" + std::to_string(i) + "]", "a tag name in double quotes");
                // Tags keep the file's order, and repeated ones are kept.
                s.tags.push_back(v[i].get<std::string>());
            }
        } else {
            throw ContentError(file, key,
                               "only \"gravity\", \"queriesHitTriggers\", \"ignore\", \"layers\" or \"tags\"");
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::LoadProject() {
    if (!Assets::Exists("physics")) return {};
    const AssetPath path = Assets::Resolve("physics");
    // Errors carry the short name physics.json, not the resolved path. A file that exists but is
    // malformed is not replaced by the defaults: the ContentError from FromJson reaches the
    // caller.
    return FromJson(ReadJsonFile(path.file, "physics.json"), "physics.json");
}

}  // namespace eng
