#include "game/saves/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace BaseAssets {

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / FileName) {
#ifdef __EMSCRIPTEN__
    // In a browser every tab has its own copy of the storage in memory, and a lock file cannot
    // tell tabs apart: the page holds the browser's lock on the storage instead (storage.js).
    if (EM_ASM_INT({ return Module.dataFolderHeld === false ? 1 : 0; })) {
        status_ = Status::InUse;
        holder_ = "another tab of this browser";
        return;
    }
#endif
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder that cannot be written may still hold the lock file of an earlier run.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            status_ = Status::InUse;
            char text[32] = {};
            const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
            const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
            if (pid > 0) holder_ = "process " + std::to_string(pid);
        } else {
            error_ = std::strerror(err);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    status_ = Status::Locked;
    // Who holds it, for the message of a second game; not needed for the lock itself.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace BaseAssets
