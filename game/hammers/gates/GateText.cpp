/*
 * Writes the gate's header or a signed number into the text on its own object. Start subscribes to
 * CheckChanges, so later changes rewrite the label; Gate::OnValidate can call Refresh earlier, so
 * Init runs from whichever comes first.
 */
#include "game/hammers/gates/GateText.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/hammers/gates/Gate.h"

// Only the plus has to be added, since std::to_string writes the minus itself.
std::string GateText::Signed(int n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

void GateText::Init() {
    textMesh = GetComponent<eng::Text>();
    initialized = true;
}

void GateText::Start() {
    if (!initialized) Init();
    if (Gate* gate = object().GetComponentInParent<Gate>(true)) {
        eng::Handle<GateText> self(this);
        // Captures a handle, not the label itself, because the gate's list may still hold the
        // callback after the label is gone.
        gate->CheckChanges.Add([self](Gate& g) {
            if (GateText* t = self.get()) t->Refresh(g);
        });
    }
}

void GateText::Refresh(Gate& gate) {
    if (!initialized) Init();
    eng::Text* label = textMesh.get();
    if (!label) return;
    switch (infoType) {
        case InfoType::Header:
            label->SetText(gate.Header());
            break;
        case InfoType::Value:
            label->SetText(Signed(gate.value));
            break;
        case InfoType::Addition:
            label->SetText(Signed(gate.addition));
            break;
    }
}

LL_REFLECT_NAMED(GateText, "GateText") {
    r.Base<eng::Component>();
    r.Field("infoType", &GateText::infoType);
    r.Field("textMesh", &GateText::textMesh);
    r.Field("initialized", &GateText::initialized);
}

LL_ENUM(GateText::InfoType, "GateText.InfoType", Header, Value, Addition)
