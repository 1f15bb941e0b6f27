#pragma once
// A counter of the site's panel: the stock of one kind, or the building's progress in percent.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/construction/ResourceValue.h"

namespace eng {
class Text;
}

class SiteCounter : public eng::Component {
public:
    enum class Shows : int { Stock = 0, Progress = 1 };
    Shows shows = Shows::Stock;
    Pellwick::ResourceType resourceType = Pellwick::ResourceType::Brick;

    void Start() override;
    void LateUpdate() override;

private:
    eng::Handle<eng::Text> label_;
};
