#pragma once
// Shows only the material counters of the run that the house being built still needs.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SourceUIHandler : public eng::Component {
public:
    static SourceUIHandler* Instance();

    eng::Handle<eng::Object> tree, glass, stone, metal, brick;

    void Awake() override;
    void OnDestroy() override;

    void Check();

    // How many of a material (by number) the house still needs. Until a house answers, every
    // counter stays on show.
    using NeedsQuery = std::function<int(int material)>;
    static void SetNeeds(NeedsQuery query);
};
