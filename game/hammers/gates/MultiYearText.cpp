#include "game/hammers/gates/MultiYearText.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/hammers/gates/GateText.h"
#include "game/hammers/gates/MultiYearGate.h"

void MultiYearText::Start() {
    textMesh = GetComponent<eng::Text>();
    initialized = true;
}

void MultiYearText::Refresh(MultiYearGate& gate) {
    if (!initialized) Start();
    eng::Text* label = textMesh.get();
    // A label for a lane the gate has no years for shows nothing rather than reading past the list.
    if (!label || gateIndex < 0 || gateIndex >= int(gate.values.size())) return;
    label->SetText(GateText::Signed(gate.values[size_t(gateIndex)]));
}

LL_REFLECT_NAMED(MultiYearText, "MultiYearText") {
    r.Base<eng::Component>();
    r.Field("gateIndex", &MultiYearText::gateIndex);
    r.Field("textMesh", &MultiYearText::textMesh);
    r.Field("initialized", &MultiYearText::initialized);
}
