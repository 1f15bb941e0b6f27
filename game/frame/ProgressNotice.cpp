/*
 * Takes the message waiting in BA::progressNotice, puts it on the label and empties it, or
 * switches its own object off if there is none; the message must be set before Start runs.
 */
#include "game/frame/ProgressNotice.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void ProgressNotice::Start() {
    if (BA::progressNotice.empty()) {
        object().SetActive(false);
        return;
    }
    if (eng::Text* t = label.get()) t->SetText(BA::progressNotice);
    BA::progressNotice.clear();  // told once; the next scene's menu stays quiet
}

}  // namespace BaseAssets

using BaseAssets::ProgressNotice;
LL_REFLECT_NAMED(ProgressNotice, "ProgressNotice") {
    r.Base<eng::Component>();
    r.Field("label", &ProgressNotice::label);
}
