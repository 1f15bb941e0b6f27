#pragma once
// Storage of components and scene objects: free lists per size class, carved from blocks, so that components of one
// class made one after another lie next to each other in memory and the per-frame lists walk
// memory in order. Freed storage is kept for the next component of that size. Under the address
// sanitizer every component comes from the global heap, so that its checks see each one.
#include <cstddef>

namespace eng::pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

}  // namespace eng::pool
