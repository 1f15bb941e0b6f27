#pragma once
// Reads one MS-NRBF stream into a Graph, treating the input as hostile: only class names in the
// permitted set are accepted, every length is checked against the bytes that are left, nesting is
// followed with an explicit stack, and every fault is a FormatError with its byte offset.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

#include "engine/nrbf/Graph.h"

namespace eng::nrbf {

struct ReadPolicy {
    // Class names as given by WithoutLibraries(); a class record of any other name is refused.
    std::unordered_set<std::string> classes;
};

Graph Read(std::span<const std::uint8_t> bytes, const ReadPolicy& policy);

}  // namespace eng::nrbf
