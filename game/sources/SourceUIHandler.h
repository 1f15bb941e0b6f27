#pragma once
// The run's material counters: a counter shows while the player holds some of its material or the
// house being built still needs it, and the shown ones fill fixed slots in a fixed order (wood,
// stone, glass, metal, brick), `columns` to a row, closing up over the hidden ones.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

class SourceUIHandler : public eng::Component {
public:
    static SourceUIHandler* Instance();

    eng::Handle<eng::Object> tree, glass, stone, metal, brick;
    // Where the first slot's counter sits (its anchored position) and the step to the next column
    // and to the next row. A zero step leaves the counters where the scene put them.
    eng::Vec2 firstSlot{0, 0};
    eng::Vec2 slotStep{0, 0};
    int columns = 3;
    int shownCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Check();

    // How many of a material (by number) the house still needs. Until a house answers, every
    // counter stays on show.
    using NeedsQuery = std::function<int(int material)>;
    static void SetNeeds(NeedsQuery query);
};
