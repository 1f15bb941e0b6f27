/*
 * Swaps materials on building parts, either when a paint blob touches them or once at start-up by
 * index. PaintPool hands out a blob, PaintTrigger reacts when the blob meets a collider, and
 * Painter::Paint changes the material on the part's first child. Callers reach the pool through a
 * static instance that exists between its Awake and OnDestroy. Separately, PaintMaterialShifter
 * finds its indexer in Awake and uses that index in Start to choose from a material set.
 */
#include "game/construction/Painting.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Floor.h"

namespace {
// Null when there is no child or the first child has no renderer; callers must check.
eng::Renderer* FirstChildRenderer(const eng::Transform& t) {
    eng::Transform* child = t.childCount() > 0 ? t.GetChild(0) : nullptr;
    return child ? child->object().GetComponent<eng::Renderer>() : nullptr;
}
}  // namespace

void Painter::Awake() {
    // A painter outside a floor is finished from the start; inside one it waits for the paint.
    if (!object().GetComponentInParent<Floor>(true)) Paint();
}

void Painter::Paint() {
    eng::Renderer* renderer = FirstChildRenderer(transform());
    if (!renderer || !_paintedMaterial) {
        eng::Log::Error("Painter " + object().Path() + ": needs a renderer on its first child and a painted material");
        return;
    }
    renderer->SetSharedMaterial(_paintedMaterial.asset);
}

void PaintTrigger::OnTriggerEnter(eng::Collider& other) {
    Painter* painter = other.object().GetComponent<Painter>();
    if (!painter) return;
    // A blob's arc passes parts of the floors above that are not placed yet: painted now, they
    // would appear already painted, before their own floor's paint.
    eng::Renderer* renderer = FirstChildRenderer(painter->transform());
    // Being enabled is what marks a part as shown. A part with no renderer passes this test, so
    // Paint reports the setup error.
    if (renderer && !renderer->enabled()) return;
    painter->Paint();
}

PaintPool* PaintPool::instance() { return eng::StaticInstance<PaintPool>::Get(); }
void PaintPool::Awake() { eng::StaticInstance<PaintPool>::Set(this); }
void PaintPool::OnDestroy() { eng::StaticInstance<PaintPool>::Clear(this); }

eng::Object* PaintPool::GetPaint(float duration) {
    eng::Object* blob = nullptr;
    // Free blobs are kept at the front and busy ones at the back, so looking at the first child is
    // enough: if it is active, no blob is free.
    if (transform().childCount() > 0 && !transform().GetChild(0)->object().activeSelf())
        blob = &transform().GetChild(0)->object();
    if (!blob) {
        if (!_paint) {
            eng::Log::Error("PaintPool " + object().Path() + ": no paint template");
            return nullptr;
        }
        // The pool grows on demand; the new blob becomes a child and is reused after its first
        // return.
        blob = eng::Instantiate(_paint->root(), &transform());
    }
    blob->SetActive(true);
    // Moving the busy blob to the end keeps free ones in front. With A free and B busy, taking A
    // leaves the order B, A.
    blob->transform().SetAsLastSibling();
    StartRoutine(ReturnLater(eng::Handle<eng::Object>(blob), duration));
    return blob;
}

// Both parameters are taken by value because the routine outlives the GetPaint call that started
// it.
eng::Routine PaintPool::ReturnLater(eng::Handle<eng::Object> blob, float duration) {
    co_await eng::WaitSeconds{duration};
    // The blob may have been destroyed during the wait; the handle then yields null and there is
    // nothing to return.
    if (eng::Object* b = blob.get()) {
        b->SetActive(false);
        // Back to the front, where the next GetPaint looks.
        b->transform().SetAsFirstSibling();
    }
}

// This replaces any indexer loaded from content with the one found among the parents.
void PaintMaterialShifter::Awake() { _materialIndexer = object().GetComponentInParent<PaintMaterialIndexer>(true); }

void PaintMaterialShifter::Start() {
    PaintMaterialIndexer* indexer = _materialIndexer.get();
    if (!indexer || !_paintMaterial) {
        eng::Log::Error("PaintMaterialShifter " + object().Path() +
                        ": needs a PaintMaterialIndexer above it and a PaintMaterial");
        return;
    }
    const auto& materials = _paintMaterial->Materials();
    const int index = indexer->PaintIndex();
    // With three materials the valid indices are 0 to 2; anything else is reported and the
    // renderer keeps its material.
    if (index < 0 || index >= int(materials.size())) {
        eng::Log::Error("PaintMaterialShifter " + object().Path() + ": paint index " + std::to_string(index) +
                        " is outside the " + std::to_string(materials.size()) + " materials");
        return;
    }
    eng::Renderer* renderer = _renderer.get();
    // An explicitly assigned renderer wins over the first child's.
    if (!renderer) renderer = FirstChildRenderer(transform());
    if (!renderer) {
        eng::Log::Error("PaintMaterialShifter " + object().Path() + ": no renderer");
        return;
    }
    renderer->SetSharedMaterial(materials[size_t(index)].asset);
}

LL_REFLECT_NAMED(Painter, "Painter") {
    r.Base<eng::Component>();
    r.Field("_paintedMaterial", &Painter::_paintedMaterial);
    r.Method("Paint", &Painter::Paint);
}
LL_REFLECT_NAMED(PaintTrigger, "PaintTrigger") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(PaintPool, "PaintPool") {
    r.Base<eng::Component>();
    r.Field("_paint", &PaintPool::_paint);
}
LL_REFLECT_NAMED(PaintMaterial, "PaintMaterial") {
    r.Base<eng::Asset>();
    r.Field("_materials", &PaintMaterial::_materials);
}
LL_REFLECT_NAMED(PaintMaterialIndexer, "PaintMaterialIndexer") {
    r.Base<eng::Component>();
    r.Field("_paintIndex", &PaintMaterialIndexer::_paintIndex);
}
LL_REFLECT_NAMED(PaintMaterialShifter, "PaintMaterialShifter") {
    r.Base<eng::Component>();
    r.Field("_renderer", &PaintMaterialShifter::_renderer);
    r.Field("_paintMaterial", &PaintMaterialShifter::_paintMaterial);
    r.Field("_materialIndexer", &PaintMaterialShifter::_materialIndexer);
}
