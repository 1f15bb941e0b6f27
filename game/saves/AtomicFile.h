#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace BaseAssets {

// Replaces the file at `path` with `bytes` so that a crash or a full disk at any moment leaves either
// the old file or the new one, never a damaged or empty one: the bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary file is renamed over the old one.
// Throws std::system_error on failure; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporary files that writes of `path` cut off by a kill or a crash left in its folder
// (".name.tmp<pid>" of a process that no longer runs) and returns their paths. A write under way in
// another running process keeps its file.
std::vector<std::filesystem::path> RemoveStrayTemporaryFiles(const std::filesystem::path& path);

}  // namespace BaseAssets
