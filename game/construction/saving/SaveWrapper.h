#pragma once
// Binds one save file name to the saving system beside it: loads on creation, saves on left Alt
// with S (once per press of S) or when asked.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Ardenvale::Saving {
class SavingSystem;
}

namespace Saving {

class SaveWrapper : public eng::Component {
public:
    static SaveWrapper* Instance();

    std::string saveFile = "gyfqyljmpvxgiqt";
    eng::Handle<Ardenvale::Saving::SavingSystem> savingSystem;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Save();
};

}  // namespace Saving
