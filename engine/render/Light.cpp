/*
 * Keeps enabled lights and render settings registered with RenderWorld and picks the lighting
 * values in force.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

namespace eng {

void Light::OnEnable() { RenderWorld::Add(RenderWorld::Instance().lights, this); }
void Light::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().lights, this); }

const LightingValues& RenderSettings::Current() {
    static const LightingValues defaults;
    RenderWorld* w = Engine::FindSystem<RenderWorld>();
    if (!w || w->settings.empty()) return defaults;
    // The most recently enabled settings win; disabling them brings back those enabled before.
    // Built-in defaults apply when none are enabled.
    return *w->settings.back();
}
void RenderSettings::OnEnable() { RenderWorld::Instance().settings.push_back(this); }
void RenderSettings::OnDisable() {
    auto& s = RenderWorld::Instance().settings;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

}  // namespace eng
