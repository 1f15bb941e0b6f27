/*
 * Rebuilds one label's text every frame from the site's live state. LateUpdate reads the
 * Constructor's counts or the ResourceManager's stock, depending on the mode, and passes the text
 * to the Text component found in Start. It keeps no counts of its own, so nothing has to notify it
 * of a change. PaintWaitsForBricks keeps paint that is held back by bricks from bringing up the
 * hold hint.
 */
#include "game/construction/SiteCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/construction/Constructor.h"
#include "game/construction/Floor.h"
#include "game/construction/ResourceManager.h"

namespace {
// Paint goes on a floor only once that floor's bricks are all placed, and a kind unfinished on a
// floor waits there: so the first floor with paint left decides, as the constructor's pass does.
bool PaintWaitsForBricks(const Constructor& c) {
    using Pellwick::ResourceType;
    if (!c._isThereAnyBrick) return false;
    int bricksPlaced = c.PlacedOf(ResourceType::Brick), paintPlaced = c.PlacedOf(ResourceType::Paint);
    for (const auto& handle : c._floorResourceDicts) {
        const Floor* floor = handle.get();
        if (!floor) continue;
        const Floor::Pieces* bricks = floor->ResourceDict().Find(ResourceType::Brick);
        const Floor::Pieces* paint = floor->ResourceDict().Find(ResourceType::Paint);
        const int brickCount = bricks ? int(bricks->size()) : 0, paintCount = paint ? int(paint->size()) : 0;
        // The placed counts are totals for the building, so each floor uses up its share and
        // passes the rest on. With 10 bricks a floor and 12 placed, the first floor has 0 left and
        // passes on 2, and the second has 8 left.
        const int bricksLeft = std::max(0, brickCount - bricksPlaced), paintLeft = std::max(0, paintCount - paintPlaced);
        bricksPlaced = std::max(0, bricksPlaced - brickCount);
        paintPlaced = std::max(0, paintPlaced - paintCount);
        if (paintLeft > 0) return bricksLeft > 0;
    }
    return false;
}
}  // namespace

void SiteCounter::Start() { label_ = GetComponent<eng::Text>(); }

void SiteCounter::LateUpdate() {
    eng::Text* label = label_.get();
    if (!label) return;
    std::string text;
    if (shows == Shows::Progress) {
        const Constructor* c = Constructor::Instance();
        int placed = 0, total = 0;
        if (c)
            for (Pellwick::ResourceType type : Pellwick::AllResourceTypes) {
                placed += c->PlacedOf(type);
                total += c->PiecesOf(type);
            }
        // Integer division rounds down: 199 of 200 pieces shows 99%, so 100% waits for the last
        // one.
        text = total > 0 ? std::to_string(placed * 100 / total) + "%" : "0%";
    } else if (shows == Shows::Hint) {
        const Constructor* c = Constructor::Instance();
        bool any = false, fits = false;
        for (const auto& [kind, have] : Pellwick::ResourceManager::ResourceDict()) {
            // Pieces are placed whole, so a stock below 1 counts as none.
            any = any || have >= 1;
            fits = fits || (have >= 1 && c && c->PlacedOf(kind) < c->PiecesOf(kind) &&
                            !(kind == Pellwick::ResourceType::Paint && PaintWaitsForBricks(*c)));
        }
        text = c && c->IsItFinalized() ? DoneText : fits ? HoldText : any ? NoFitText : EmptyText;
    } else {
        const float* have = Pellwick::ResourceManager::ResourceDict().Find(resourceType);
        text = std::to_string(have ? int(std::floor(*have)) : 0);
    }
    // Although this runs every frame, the label is touched only when its text differs.
    if (label->text != text) label->SetText(text);
}

LL_REFLECT_NAMED(SiteCounter, "SiteCounter") {
    r.Base<eng::Component>();
    r.Field("shows", &SiteCounter::shows);
    r.Field("resourceType", &SiteCounter::resourceType);
}
LL_ENUM(SiteCounter::Shows, "SiteCounter.Shows", Stock, Progress, Hint)
