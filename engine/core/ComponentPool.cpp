#include "engine/core/ComponentPool.h"

#include <array>
#include <memory>
#include <vector>

namespace eng::pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;         // size classes, and the alignment every component gets
constexpr std::size_t kLargest = 1024;     // larger components come from the global heap
constexpr std::size_t kBlock = 64 * 1024;  // bytes carved at a time

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kLargest / kGrain + 1> classes;
    std::vector<std::unique_ptr<char[]>> blocks;  // never given back: the next scene reuses them
};

// Never destroyed: components of static game state may be freed during exit.
Pools& All() {
    static auto* pools = new Pools();
    return *pools;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kPooled || rounded > kLargest) return ::operator new(size);
    Pools& p = All();
    SizeClass& c = p.classes[rounded / kGrain];
    if (FreeNode* n = c.free) {
        c.free = n->next;
        return n;
    }
    if (c.cursor + rounded > c.end) {
        p.blocks.push_back(std::make_unique<char[]>(kBlock));
        c.cursor = p.blocks.back().get();
        c.end = c.cursor + kBlock;
    }
    void* out = c.cursor;
    c.cursor += rounded;
    return out;
}

void Free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    const std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kPooled || rounded > kLargest) {
        ::operator delete(ptr);
        return;
    }
    SizeClass& c = All().classes[rounded / kGrain];
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = c.free;
    c.free = n;
}

}  // namespace eng::pool
