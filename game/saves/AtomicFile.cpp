/*
 * Replaces a file so that readers see either the old content or the complete new one. The bytes go
 * to a temporary file beside the target, are flushed, and are then renamed over it; failures up to
 * the rename throw and remove the temporary file. The process id in the temporary name lets a
 * later cleanup recognise files left by processes that have ended.
 */
#include "game/saves/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace BaseAssets {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& p) {
    throw std::system_error(errno, std::generic_category(), what + " " + p.string());
}

// Owns one descriptor and closes it on scope exit, including when an exception passes. Copying is
// disabled because two owners would close the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// For save.dat and process 42 the full temporary name becomes .save.dat.tmp42.
std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp"; }

// Signal 0 sends nothing and only tests for existence. EPERM means the process exists but may not
// be signalled, so it counts as running.
bool ProcessRuns(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::vector<std::filesystem::path> RemoveStrayTemporaryFiles(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> removed;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = TemporaryPrefix(path);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // At most nine digits keep the number within the range of both stol and pid_t.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const long pid = std::stol(digits);
        // A file with this process's own id counts as stray, so the cleanup must not run while
        // this process is writing the same path.
        if (pid != ::getpid() && ProcessRuns(pid)) continue;
        std::error_code rm;
        if (std::filesystem::remove(entry.path(), rm)) removed.push_back(entry.path());
    }
    return removed;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::filesystem::path temp = folder / (TemporaryPrefix(path) + std::to_string(::getpid()));
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) fail("cannot create", temp);
    struct Cleanup {
        const std::filesystem::path& p;
        bool armed = true;
        ~Cleanup() {
            if (armed) ::unlink(p.c_str());
        }
    } cleanup{temp};
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried, and a partial write continues from the bytes
        // already done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write", temp);
        done += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(fd.get()) != 0) fail("cannot flush", temp);
    // Releasing first keeps the destructor from closing the descriptor again, while the result of
    // close can still be checked.
    if (::close(fd.release()) != 0) fail("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace", path);
    // After the rename the temporary name no longer exists, so there is nothing to unlink.
    cleanup.armed = false;
    // The rename itself is durable once the folder is flushed.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place, so a failed folder flush is not reported.
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace BaseAssets
