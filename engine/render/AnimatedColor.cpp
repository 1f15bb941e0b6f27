// Animation clips key a mesh renderer's colour. It lives in the renderer's material: reading takes
// the current first material, writing goes to the renderer's own copy so shared materials stay as
// they are.
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
    for (const char* cls : {"MeshRenderer", "Renderer"}) {
        RegisterColorProperty(
            cls, "color",
            [](Component& c) {
                const Material* m = static_cast<Renderer&>(c).sharedMaterial();
                return m ? m->color : Color::white();
            },
            [](Component& c, const Color& v) {
                if (Material* m = static_cast<Renderer&>(c).material()) m->color = v;
            });
    }
    return true;
}();

}  // namespace
}  // namespace eng
