#include "game/frame/Economy.h"

namespace BaseAssets {
namespace {
Economy*& Slot() {
    static Economy* current = nullptr;
    return current;
}
}  // namespace

Economy* Economy::Current() { return Slot(); }
void Economy::Set(Economy* economy) { Slot() = economy; }
void Economy::Clear(Economy* economy) {
    if (Slot() == economy) Slot() = nullptr;
}

}  // namespace BaseAssets
