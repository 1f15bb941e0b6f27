#pragma once
// Writes a Graph as one MS-NRBF stream, in the order and with the ids that the standard binary
// serializer uses for the same object graph: objects breadth-first from the root, one id counter for
// objects and libraries, value types inline with negative ids, each class's metadata written once and
// referenced after, a library record just before the first object that needs it. The same graph
// always gives the same bytes.
//
// Identity is that of the graph: a node reached twice is written once and referenced after; strings
// are one object per distinct text, as they are when the game's texts are interned.
#include <cstdint>
#include <vector>

#include "engine/nrbf/Graph.h"

namespace eng::nrbf {

std::vector<std::uint8_t> Write(const Graph& graph);

}  // namespace eng::nrbf
