#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace BaseAssets {

// Replaces the file at `path` with `bytes` so that a crash or a full disk at any moment leaves either
// the old file or the new one, never a damaged or empty one: the bytes go to a temporary file in the
// same folder, are flushed to the disk, and the temporary file is renamed over the old one.
// When `path` is a symbolic link, the file it points to is the one replaced (in its own folder), so
// the link stays a link and its target never goes stale.
// Throws std::system_error on failure; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporary files that writes of `path` cut off by a kill or a crash left in its folder
// (".name.tmp<pid>" of a process that no longer runs) and returns their paths. A write under way in
// another running process keeps its file.
std::vector<std::filesystem::path> RemoveStrayTemporaryFiles(const std::filesystem::path& path);

// The file a chain of symbolic links at `path` ends at (`path` itself when it is no link); throws
// std::system_error for a chain that goes round.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// No save of this game comes near this size; a bigger file is damage (or not a save at all).
inline constexpr std::size_t MaxSaveFileBytes = std::size_t(64) << 20;

// Reads a whole regular file of at most `limit` bytes. A FIFO, a device or a folder is refused
// without being read (it could block or never end), and so is a file over the limit; throws
// std::system_error naming the file and what is wrong with it.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t limit = MaxSaveFileBytes);

// Files kept aside: `prefix` followed by the time they were found ("save.data.bad-20261224-101502.123",
// "-01" ... added within one millisecond), so that names sort in the order the files were found.
struct KeptAside {
    std::filesystem::path keptAs;  // empty when the file could not be moved
    std::string error;             // why, then
};
// Renames `path` to a free time-stamped name `prefix`... in its folder and removes the oldest kept
// files of that prefix beyond the `keep` newest.
KeptAside KeepAside(const std::filesystem::path& path, const std::string& prefix, std::size_t keep);
// The files kept under `prefix` in `folder`, oldest first.
std::vector<std::filesystem::path> KeptAsideFiles(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace BaseAssets
