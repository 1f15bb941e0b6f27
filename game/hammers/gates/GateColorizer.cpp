/*
 * Tints the text, image and renderer found on its own object by the gate's value or addition.
 * Awake subscribes to the CheckChanges of a parent Gate, whose later calls end in Refresh.
 * Gate::OnValidate also calls Refresh directly, possibly before Awake, so both look the parts up
 * first when initialized is not yet set.
 */
#include "game/hammers/gates/GateColorizer.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hammers/gates/Gate.h"

void GateColorizer::Init() {
    textMesh = GetComponent<eng::Text>();
    img = GetComponent<eng::Image>();
    rndr = GetComponent<eng::Renderer>();
    initialized = true;
}

void GateColorizer::Awake() {
    if (!initialized) Init();
    if (Gate* gate = object().GetComponentInParent<Gate>(true)) {
        eng::Handle<GateColorizer> self(this);
        // The gate may outlive this part; the handle then gives null and the callback does
        // nothing.
        gate->CheckChanges.Add([self](Gate& g) {
            if (GateColorizer* c = self.get()) c->Refresh(g);
        });
    }
    started = true;
}

// Zero has its own colour: a value struck from -1 to 0 to 1 goes from negative through neutral to
// positive.
eng::Color GateColorizer::ColorFor(int n) const {
    if (n > 0) return positiveColor;
    if (n < 0) return negativeColor;
    return neutralColor;
}

void GateColorizer::Refresh(Gate& gate) {
    if (!initialized) Init();
    const eng::Color c = ColorFor(valueType == ValueTypes::Addition ? gate.addition : gate.value);
    if (eng::Text* label = textMesh.get()) label->color = c;
    if (eng::Image* image = img.get()) image->color = c;
    // Awake sets started last, so a Refresh before that colours text and image but leaves the
    // material alone.
    if (started)
        if (eng::Renderer* r = rndr.get())
            if (eng::Material* m = r->material()) m->color = c;
}

LL_REFLECT_NAMED(GateColorizer, "GateColorizer") {
    r.Base<eng::Component>();
    r.Field("valueType", &GateColorizer::valueType);
    r.Field("neutralColor", &GateColorizer::neutralColor);
    r.Field("positiveColor", &GateColorizer::positiveColor);
    r.Field("negativeColor", &GateColorizer::negativeColor);
    r.Field("textMesh", &GateColorizer::textMesh);
    r.Field("img", &GateColorizer::img);
    r.Field("rndr", &GateColorizer::rndr);
    r.Field("initialized", &GateColorizer::initialized);
    r.Field("started", &GateColorizer::started);
}

LL_ENUM(GateColorizer::ValueTypes, "GateColorizer.ValueTypes", Value, Addition)
