#include "game/frame/ProgressNotice.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void ProgressNotice::Start() {
    Show(false);
    Update();
}

void ProgressNotice::Update() {
    if (BA::progressNotice.empty()) return;
    if (eng::Text* t = label.get()) t->SetText(BA::progressNotice);
    BA::progressNotice.clear();  // told once; the next scene's notice stays quiet
    Show(true);
}

// The object stays active, so that a message set later (a save that fails) still reaches it.
void ProgressNotice::Show(bool shown) {
    shown_ = shown;
    if (auto* image = GetComponent<eng::Image>()) image->SetEnabled(shown);
    for (const auto& child : object().children()) child->SetActive(shown);
}

}  // namespace BaseAssets

using BaseAssets::ProgressNotice;
LL_REFLECT_NAMED(ProgressNotice, "ProgressNotice") {
    r.Base<eng::Component>();
    r.Field("label", &ProgressNotice::label);
}
