/*
 * Blends between two stored colours and writes the result to the materials of a list of renderers.
 * The StartChanging forms all end in the one that takes only a speed, which hands a callback to
 * the shared LerpHandler; the callback turns each delivered value into a colour through ColorAt.
 * Colours and renderers are read at each delivery, so changing them during a fade affects the fade
 * already running.
 */
#include "game/common/ColorChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/LerpHandler.h"

void ColorChanger::Start() {
    if (getChildren) {
        // The search result replaces a list bound in the editor rather than adding to it.
        renderers.clear();
        for (eng::Renderer* r : object().GetComponentsInChildren<eng::Renderer>()) renderers.emplace_back(r);
    }
    if (changeAtStart) StartChanging(speed);
}

void ColorChanger::StartChanging() { StartChanging(speed); }

void ColorChanger::StartChanging(float fadeSpeed) {
    LerpHandler* lerps = LerpHandler::Instance();
    if (!lerps) {
        eng::Log::Warning("ColorChanger " + object().Path() + ": no LerpHandler in the scene");
        return;
    }
    // The lerp may outlive this component, so the callback holds a handle instead of `this` and
    // does nothing once the handle is empty.
    eng::Handle<ColorChanger> self(this);
    lerps->StartLerp(0, 1, fadeSpeed, [self](float v) {
        ColorChanger* c = self.get();
        if (!c) return;
        const eng::Color color = c->ColorAt(v);
        for (const auto& h : c->renderers)
            if (eng::Renderer* r = h.get())
                if (eng::Material* m = r->material()) m->color = color;
    });
}

void ColorChanger::StartChanging(eng::Color startColor, eng::Color targetColor, float fadeSpeed) {
    _startColor = startColor;
    _targetColor = targetColor;
    StartChanging(fadeSpeed);
}

eng::Color ColorChanger::ColorAt(float v) const {
    // Values outside 0..1 are held at the ends: with red going from 0.2 to 1.0, v = 0.5 gives 0.6
    // and v = 1.3 gives 1.0.
    const float t = eng::Mathf::Clamp01(v);
    return {_startColor.r + (_targetColor.r - _startColor.r) * t, _startColor.g + (_targetColor.g - _startColor.g) * t,
            _startColor.b + (_targetColor.b - _startColor.b) * t, _startColor.a + (_targetColor.a - _startColor.a) * t};
}

LL_REFLECT_NAMED(ColorChanger, "ColorChanger") {
    r.Base<eng::Component>();
    r.Field("changeAtStart", &ColorChanger::changeAtStart);
    r.Field("getChildren", &ColorChanger::getChildren);
    r.Field("speed", &ColorChanger::speed);
    r.Field("renderers", &ColorChanger::renderers);
    r.Field("_startColor", &ColorChanger::_startColor);
    r.Field("_targetColor", &ColorChanger::_targetColor);
    r.Method("StartChanging", static_cast<void (ColorChanger::*)(float)>(&ColorChanger::StartChanging));
}
