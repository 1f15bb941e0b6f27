/*
 * Finds the renderer's material once in Start, then shifts its texture offset every frame by
 * movement, in offset units per second.
 */
#include "game/common/TextureMover.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void TextureMover::Start() {
    eng::Renderer* r = rndr.get();
    // Calling material() must come before slot 0 is read, because that call puts the instance
    // there.
    if (!r || !r->material()) return;
    mat.asset = r->materials[0].asset;  // the instance material() made
}

void TextureMover::Update() {
    if (eng::Material* m = mat.get()) m->mainTextureOffset = m->mainTextureOffset + movement * eng::Time::deltaTime();
}

LL_REFLECT_NAMED(TextureMover, "TextureMover") {
    r.Base<eng::Component>();
    r.Field("rndr", &TextureMover::rndr);
    r.Field("materialIndex", &TextureMover::materialIndex);
    r.Field("movement", &TextureMover::movement);
    r.Field("mat", &TextureMover::mat);
}
