#pragma once
// Content loading: JSON scenes and templates into detached object hierarchies.
//
// Scene file: {"objects": [OBJECT, ...]}. Template file: {"template": OBJECT}.
// OBJECT: {"id": 1, "name": "Play", "tag": "Untagged", "layer": 5, "active": true,
//          "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or [x,y,z,w], "scale": [x,y,z],
//          "components": [{"id": 2, "type": "Image", "enabled": true, "fields": {...}}],
//          "children": [OBJECT, ...]}
// or a template instance: {"template": "Hammer", "id": 3, ...any of the above...,
//          "overrides": [{"path": "Head/Mesh", "type": "MeshRenderer", "enabled": true, "fields": {...}},
//                        {"path": "Head", "id": 7}, {"path": "Head/Mesh", "type": "MeshRenderer", "id": 8}]}
// An override reaches the object at "path" inside the instance (empty: its root); with "type", that
// object's component. "id" gives the object (or component) an id for references in this file.
// A reference is {"ref": id} to an object or component of the same file.
// A content error (ContentError) names the file, the place and what was expected; one raised inside
// a routine leaves the frame (Engine::Step) like any other. An OnValidate that finds an authored value
// that cannot work calls FailContent (ContentCheck.h): the error names this file and the object's path.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace eng {

// What one content file may hold; beyond these it is refused with a ContentError, so that a damaged
// or hostile file is named instead of stalling or exhausting the game. The shipped content stays far
// below them (its largest list has a few hundred entries, its deepest nesting 20 levels).
struct ContentLimits {
    static constexpr size_t kFileBytes = size_t(64) << 20;  // bytes in one file
    static constexpr size_t kListLength = 100'000;          // entries of one list, keys of one object
    static constexpr size_t kNesting = 64;                  // lists and objects inside each other
    static constexpr size_t kObjects = 100'000;             // objects one scene or template builds,
                                                            // its template instances' objects included
    static constexpr size_t kTemplateDepth = 32;            // templates inside templates
};

// Parses a JSON file within the limits above; a syntax error becomes a ContentError with the byte
// offset, a number beyond a double's range or a limit passed one with the place in the document.
json ReadJsonFile(const std::filesystem::path& file, const std::string& shownName);

// Builds one scene over as many steps as it takes (a background load spreads it over frames).
class SceneBuilder {
public:
    SceneBuilder(std::string assetName, int buildIndex);
    ~SceneBuilder();
    // Builds about `budget` more objects; the first step also reads the file.
    void Step(int budget);
    bool done() const { return done_; }
    float progress() const;
    std::pair<std::unique_ptr<Scene>, std::vector<std::unique_ptr<Object>>> Take();

private:
    struct State;
    std::unique_ptr<State> s_;
    bool done_ = false;
};

// Reads a template file's hierarchy (detached; the asset cache keeps it).
std::unique_ptr<Object> LoadTemplateFile(const std::filesystem::path& file, const std::string& shownName);

// Builds a detached hierarchy from a JSON object description (tests and tools use this directly).
std::unique_ptr<Object> BuildObject(const json& description, const std::string& shownName);

}  // namespace eng
