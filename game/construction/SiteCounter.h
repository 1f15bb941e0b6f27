#pragma once
// A label of the site's panel: the stock of one kind, the building's progress in percent, or the
// hint for what to do next.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/construction/ResourceValue.h"

namespace eng {
class Text;
}

class SiteCounter : public eng::Component {
public:
    enum class Shows : int { Stock = 0, Progress = 1, Hint = 2 };
    static constexpr const char* HoldText = "HOLD TO BUILD";
    // An empty stock, and a stock of nothing the pieces left are made of, say where materials come from.
    static constexpr const char* EmptyText = "STOCK EMPTY\nBREAK TREES AND TOWERS ON RUNS";
    static constexpr const char* NoFitText = "NO STOCK FOR THE PIECES LEFT\nBREAK TREES AND TOWERS ON RUNS";
    static constexpr const char* DoneText = "YOUR HOUSE IS BUILT!";
    Shows shows = Shows::Stock;
    Pellwick::ResourceType resourceType = Pellwick::ResourceType::Brick;

    void Start() override;
    void LateUpdate() override;

private:
    eng::Handle<eng::Text> label_;
};
