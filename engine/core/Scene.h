#pragma once
// Scenes hold root objects. The engine keeps the loaded scenes plus one persistent scene whose objects
// survive every load (the "kept across loads" root).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path = {})
        : name(std::move(name)), path(std::move(path)), buildIndex(buildIndex) {}
    std::string name;
    std::string path;     // content file, "" for scenes made in code
    int buildIndex = -1;  // -1 when not in the build list
    bool persistent = false;

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    std::vector<Object*> GetRootObjects() const;

private:
    friend class Engine;
    friend class Object;
    friend class Transform;
    std::vector<std::unique_ptr<Object>> roots_;
};

// Progress of a background scene load, shared with whoever waits for it.
class AsyncOperation {
public:
    float progress = 0;  // 0..0.9 while loading, 1 once the scene is in place
    bool isDone = false;
    // When false the load stops at 0.9 and the scene is not put in place until it turns true.
    bool allowSceneActivation = true;
};

}  // namespace eng
