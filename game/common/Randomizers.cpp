/*
 * Draws values from the global random generator and applies them to scene objects and their
 * components. Speed, rotation, scale and materials are drawn once in Start and not touched again
 * here. The picker splits its work: Awake gathers the children when asked to, and Pick draws one
 * entry, again on every enable.
 */
#include "game/common/Randomizers.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"

void RandomAnimationSpeed::Start() {
    eng::Animation* a = GetComponent<eng::Animation>();
    anim = a;
    if (!a) return;
    std::vector<std::string> names;
    for (const auto& s : a->states()) names.push_back(s.name);
    // Each state is fetched again by its copied name to be written, and every one gets its own
    // draw.
    for (const auto& n : names)
        if (eng::AnimationState* s = a->GetState(n)) s->speed = eng::Random::Global().Range(minSpeed, maxSpeed);
}

void RandomPicker::GatherChildren() {
    gameObjects.clear();
    for (int i = 0; i < transform().childCount(); ++i) gameObjects.emplace_back(&transform().GetChild(i)->object());
}

void RandomPicker::Awake() {
    if (pickFromChilds) GatherChildren();
}

void RandomPicker::Pick() {
    // Gathers late if the list is still empty, for example when Pick runs before Awake; a filled
    // list is not refreshed, so children added later stay out of the draw.
    if (pickFromChilds && gameObjects.empty()) GatherChildren();
    if (gameObjects.empty()) return;
    // The integer Range has to leave out its upper bound, since the result is used as an index:
    // three objects give 0, 1 or 2.
    const int chosen = eng::Random::Global().Range(0, int(gameObjects.size()));
    for (size_t i = 0; i < gameObjects.size(); ++i)
        if (eng::Object* o = gameObjects[i].get()) o->SetActive(int(i) == chosen);
}

void RandomRotation::Start() {
    // One t moves all axes together: from (0, 0, 0) to (20, 40, 0), t = 0.25 gives (5, 10, 0),
    // never a mix such as (5, 30, 0).
    const float t = eng::Random::Global().Value();
    transform().SetLocalEulerAngles(minRotation + (maxRotation - minRotation) * t);
}

void RandomScale::Start() {
    const float t = eng::Random::Global().Value();
    transform().SetLocalScale(minScale + (maxScale - minScale) * t);
}

void RandomMaterial::Start() {
    eng::Renderer* r = GetComponent<eng::Renderer>();
    _rndr = r;
    if (!r) {
        eng::Log::Warning("RandomMaterial " + object().Path() + ": no renderer");
        return;
    }
    // Works on a copy, so slots without an entry keep their material and the renderer sees nothing
    // until SetMaterials.
    _mats = r->materials;
    for (const RandomMaterialEntry& entry : materialArray) {
        if (entry.materials.empty()) continue;
        if (entry.index < 0 || entry.index >= int(_mats.size())) {
            eng::Log::Error("RandomMaterial " + object().Path() + ": the renderer has no material slot " +
                            std::to_string(entry.index));
            // One bad slot gives up the whole change: the renderer keeps its old materials, even
            // for entries already drawn into _mats.
            return;
        }
        _mats[size_t(entry.index)] =
            entry.materials[size_t(eng::Random::Global().Range(0, int(entry.materials.size())))];
    }
    std::vector<std::shared_ptr<eng::Material>> list;
    for (const auto& m : _mats) list.push_back(m.asset);
    r->SetMaterials(std::move(list));
}

LL_REFLECT_NAMED(RandomAnimationSpeed, "RandomAnimationSpeed") {
    r.Base<eng::Component>();
    r.Field("minSpeed", &RandomAnimationSpeed::minSpeed);
    r.Field("maxSpeed", &RandomAnimationSpeed::maxSpeed);
    r.Field("anim", &RandomAnimationSpeed::anim);
}
LL_REFLECT_NAMED(RandomPicker, "RandomPicker") {
    r.Base<eng::Component>();
    r.Field("pickFromChilds", &RandomPicker::pickFromChilds);
    r.Field("gameObjects", &RandomPicker::gameObjects);
    r.Method("Pick", &RandomPicker::Pick);
}
LL_REFLECT_NAMED(RandomRotation, "RandomRotation") {
    r.Base<eng::Component>();
    r.Field("minRotation", &RandomRotation::minRotation);
    r.Field("maxRotation", &RandomRotation::maxRotation);
}
LL_REFLECT_NAMED(RandomScale, "RandomScale") {
    r.Base<eng::Component>();
    r.Field("minScale", &RandomScale::minScale);
    r.Field("maxScale", &RandomScale::maxScale);
}
LL_REFLECT_NAMED(RandomMaterialEntry, "RandomMaterial.MaterialEntry") {
    r.Field("index", &RandomMaterialEntry::index);
    r.Field("materials", &RandomMaterialEntry::materials);
}
LL_REFLECT_NAMED(RandomMaterial, "RandomMaterial") {
    r.Base<eng::Component>();
    r.Field("_rndr", &RandomMaterial::_rndr);
    r.Field("_mats", &RandomMaterial::_mats);
    r.Field("materialArray", &RandomMaterial::materialArray);
}
