/*
 * Gives out registry slots and takes them back, reusing freed ones first.
 */
#include "engine/core/Handle.h"

namespace eng {

LiveId LiveRegistry::Add(Live* target) {
    if (!slots_) {
        slots_ = new std::vector<Slot>(1);
        free_ = new std::vector<uint32_t>();
    }
    auto& s = *slots_;
    auto& f = *free_;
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
    if (id.index == 0) return;
    auto& s = *slots_;
    if (id.index >= s.size() || s[id.index].generation != id.generation) return;
    // Keeps only the copy's index; null stores 0, which CopyOf reads as no copy.
    s[id.index].copy = copy ? copy->liveId().index : 0;
}

void LiveRegistry::Remove(LiveId id) {
    if (id.index == 0) return;
    auto& s = *slots_;
    if (id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].target = nullptr;
    s[id.index].copy = 0;
    // After {3, 1} is removed, slot 3 is reused as {3, 2}, so old handles to it read null and a
    // second Remove does nothing.
    ++s[id.index].generation;
    free_->push_back(id.index);
}

}  // namespace eng
