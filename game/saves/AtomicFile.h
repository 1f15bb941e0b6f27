#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace BaseAssets {

// Replaces the file at `path` with `bytes` so that a crash or a full disk at any moment leaves either
// the old file or the new one, never a damaged or empty one: the bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary file is renamed over the old one.
// Throws std::system_error on failure; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace BaseAssets
