#pragma once
// A label of a year gate showing one lane's years ("+2").
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Text;
}
class MultiYearGate;

class MultiYearText : public eng::Component {
public:
    int gateIndex = 0;  // which lane
    eng::Handle<eng::Text> textMesh;
    bool initialized = false;

    void Start() override;
    void Refresh(MultiYearGate& gate);
};
