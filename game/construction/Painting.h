#pragma once
// Painting a building: paint blobs from a pool fly to the paint pieces and give every painter they
// touch its painted material; material sets chosen by an index among the parents.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace eng {
class Renderer;
}

// A part that takes the painted material when a paint blob touches its collider.
class Painter : public eng::Component {
public:
    eng::AssetRef<eng::Material> _paintedMaterial;
    void Awake() override;
    // The renderer of the first child gets the painted material.
    void Paint();
};

// On a paint blob's trigger collider: paints the painters it touches whose part is shown.
class PaintTrigger : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

class PaintPool : public eng::Component {
public:
    static PaintPool* instance();
    eng::AssetRef<eng::Template> _paint;

    void Awake() override;
    void OnDestroy() override;
    // An active blob that goes back to the pool (inactive, first child) after `duration` seconds.
    eng::Object* GetPaint(float duration);

private:
    eng::Routine ReturnLater(eng::Handle<eng::Object> blob, float duration);
};

class PaintMaterial : public eng::Asset {
public:
    std::vector<eng::AssetRef<eng::Material>> _materials;
    const std::vector<eng::AssetRef<eng::Material>>& Materials() const { return _materials; }
};

class PaintMaterialIndexer : public eng::Component {
public:
    std::int32_t _paintIndex = 0;
    std::int32_t PaintIndex() const { return _paintIndex; }
};

// On its first tick: the material of the indexer's number for its renderer (or its first child's).
class PaintMaterialShifter : public eng::Component {
public:
    eng::Handle<eng::Renderer> _renderer;
    eng::AssetRef<PaintMaterial> _paintMaterial;
    eng::Handle<PaintMaterialIndexer> _materialIndexer;
    void Awake() override;
    void Start() override;
};
