#include "game/frame/ProgressNotice.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/BA.h"

namespace BaseAssets {
namespace {
struct Pending {
    std::string notice;
    bool good = false;
    std::uint64_t after = 0;  // shown by a notice whose start number is above this
};
Pending& NextScene() {
    static Pending p;
    return p;
}
std::uint64_t& StartCount() {
    static std::uint64_t n = 0;
    return n;
}
}  // namespace

void ProgressNotice::TellInNextScene(std::string notice, bool good) {
    NextScene() = {std::move(notice), good, StartCount()};
}

void ProgressNotice::Start() {
    startNumber_ = ++StartCount();
    if (auto* image = GetComponent<eng::Image>()) troubleColor_ = image->color;
    Show(false);
    Update();
}

void ProgressNotice::Update() {
    if (Pending& next = NextScene(); !next.notice.empty() && startNumber_ > next.after) {
        BA::progressNotice = std::exchange(next.notice, {});
        BA::progressNoticeGood = next.good;
    }
    if (BA::progressNotice.empty()) return;
    if (eng::Text* t = label.get()) t->SetText(BA::progressNotice);
    if (auto* image = GetComponent<eng::Image>()) image->color = BA::progressNoticeGood ? successColor : troubleColor_;
    BA::progressNotice.clear();  // told once; the next scene's notice stays quiet
    BA::progressNoticeGood = false;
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
    r.Field("successColor", &ProgressNotice::successColor);
}
