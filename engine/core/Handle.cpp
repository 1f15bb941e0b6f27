#include "engine/core/Handle.h"

namespace eng {

// Never destroyed: static game state (a settings asset held by a static pointer, the asset cache)
// dies during exit after this registry would have, and its destructors still unregister here.
std::vector<LiveRegistry::Slot>& LiveRegistry::Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 is never used
    return *slots;
}

std::vector<uint32_t>& LiveRegistry::FreeList() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

LiveId LiveRegistry::Add(Live* target) {
    auto& s = Slots();
    auto& f = FreeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = uint32_t(s.size());
        s.push_back({});
    }
    s[index].target = target;
    return {index, s[index].generation};
}

void LiveRegistry::SetCopy(LiveId id, const Live* copy) {
    auto& s = Slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].copy = copy ? copy->liveId().index : 0;
}

void LiveRegistry::Remove(LiveId id) {
    auto& s = Slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].target = nullptr;
    s[id.index].copy = 0;
    ++s[id.index].generation;
    FreeList().push_back(id.index);
}

}  // namespace eng
