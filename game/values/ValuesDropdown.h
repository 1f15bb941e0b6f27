#pragma once
// Fills a dropdown with the value kinds of the level's store (name and icon), for the dev panel.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Dropdown;
}

class ValuesDropdown : public eng::Component {
public:
    eng::Handle<eng::Dropdown> dropdown;
    void Start() override;
};
