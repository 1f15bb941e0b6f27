#include "game/construction/SiteCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/construction/Constructor.h"
#include "game/construction/ResourceManager.h"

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
        text = total > 0 ? std::to_string(placed * 100 / total) + "%" : "0%";
    } else if (shows == Shows::Hint) {
        const Constructor* c = Constructor::Instance();
        bool any = false, fits = false;
        for (const auto& [kind, have] : Pellwick::ResourceManager::ResourceDict()) {
            any = any || have >= 1;
            fits = fits || (have >= 1 && c && c->PlacedOf(kind) < c->PiecesOf(kind));
        }
        text = c && c->IsItFinalized() ? DoneText : fits ? HoldText : any ? NoFitText : EmptyText;
    } else {
        const float* have = Pellwick::ResourceManager::ResourceDict().Find(resourceType);
        text = std::to_string(have ? int(std::floor(*have)) : 0);
    }
    if (label->text != text) label->SetText(text);
}

LL_REFLECT_NAMED(SiteCounter, "SiteCounter") {
    r.Base<eng::Component>();
    r.Field("shows", &SiteCounter::shows);
    r.Field("resourceType", &SiteCounter::resourceType);
}
LL_ENUM(SiteCounter::Shows, "SiteCounter.Shows", Stock, Progress, Hint)
