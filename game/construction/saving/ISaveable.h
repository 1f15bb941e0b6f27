#pragma once
// What a component needs to take part in a site save file: hand out its state, take one back.
#include "game/saves/SiteSaveData.h"

namespace Ardenvale::Saving {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    // None (std::monostate) or the component's saved form.
    virtual ComponentState CaptureState() = 0;
    // Called with none too: a component whose capture gave none is restored with none.
    virtual void RestoreState(const ComponentState& state) = 0;
};

}  // namespace Ardenvale::Saving
