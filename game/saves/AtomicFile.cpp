/*
 * Writes, reads and sets aside files through POSIX calls. A write follows symbolic links to the
 * real file, fills a temporary beside it and renames that into place; the stray clean-up builds
 * the same name prefix to recognise leftovers and asks the kernel whether their process still
 * runs. Reading checks the opened file's kind and size before taking its bytes. Setting a file
 * aside gives it a time-stamped name, and the pruning that follows relies on name order being age
 * order.
 */
#include "game/saves/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

namespace BaseAssets {
namespace {

// In the browser the data folder is a copy in memory of the page's IndexedDB storage: a replaced
// or moved file reaches the storage when the folder is written back (the page's storage.js).
void WriteBack() {
#ifdef __EMSCRIPTEN__
    // The page may not define the hook, so its presence is tested before the call.
    EM_ASM({ if (Module.persistDataFolder) Module.persistDataFolder(); });
#endif
}

// Call it straight after the failing system call: it reports whatever errno holds at that moment.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& p) {
    throw std::system_error(errno, std::generic_category(), what + " " + p.string());
}

// Owns one descriptor and closes it on scope exit, also when fail() throws. Copying is deleted
// because two owners would close the same number twice, the second time perhaps hitting a file
// opened since.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor skips its close and the caller can check the result of
    // its own.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The writer appends its process id to this and the clean-up parses it back, so both must keep
// using the one function.
std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp"; }

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user, so it counts as running. An id of 0 is refused first because kill would take it as the
// caller's own process group.
bool ProcessRuns(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A path that does not exist is not a link either and is returned as it is, so a write
        // through a dangling link creates the link's target.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) throw std::system_error(ec, "cannot read the link " + at.string());
        // A relative target counts from the folder of the link that names it: /a/s pointing to
        // ../b/t continues at /a/../b/t.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    // No system call has just failed here, so errno is set by hand for fail() to report.
    errno = ELOOP;
    fail("too many links from", path);
}

std::vector<std::filesystem::path> RemoveStrayTemporaryFiles(const std::filesystem::path& linkOrFile) {
    std::vector<std::filesystem::path> removed;
    std::filesystem::path path;
    try {
        path = FollowLinks(linkOrFile);
    } catch (const std::system_error&) {
        return removed;
    }
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = TemporaryPrefix(path);
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, so nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Only a tail of digits can be a process id. Nine digits are at most 999999999, which fits
        // even a 32-bit long, so stol cannot overflow.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const long pid = std::stol(digits);
        // A file with this process's own id is removed as well, since an earlier run may have had
        // the same id. Call this only while no write of the same file is under way in this
        // process.
        if (pid != ::getpid() && ProcessRuns(pid)) continue;
        std::error_code rm;
        if (std::filesystem::remove(entry.path(), rm)) removed.push_back(entry.path());
    }
    return removed;
}

void WriteFileAtomically(const std::filesystem::path& linkOrFile, std::span<const std::uint8_t> bytes) {
    // Renaming over a link would put a plain file in its place and leave its target as it was.
    const std::filesystem::path path = FollowLinks(linkOrFile);
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::filesystem::path temp = folder / (TemporaryPrefix(path) + std::to_string(::getpid()));
    // O_TRUNC empties a leftover of the same name, so old bytes cannot trail behind shorter new
    // ones.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) fail("cannot create", temp);
    // Deletes the temporary file when a later step throws. It is set up only after the open
    // succeeded, and disarmed once the rename has taken the name away.
    struct Cleanup {
        const std::filesystem::path& p;
        bool armed = true;
        ~Cleanup() {
            if (armed) ::unlink(p.c_str());
        }
    } cleanup{temp};
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop resumes at done. Empty input skips it
    // and leaves an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write", temp);
        done += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (::fsync(fd.get()) != 0) fail("cannot flush", temp);
    // Some file systems report a failed write only at close, so its result is checked before the
    // old file is replaced.
    if (::close(fd.release()) != 0) fail("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace", path);
    cleanup.armed = false;
    // The rename itself is durable once the folder is flushed.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place, so a failed folder flush is not reported as a failed
    // write.
    if (dir.get() >= 0) ::fsync(dir.get());
    WriteBack();
}

namespace {

const char* KindOfFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TooBig(const std::filesystem::path& path, std::size_t limit) {
    return path.string() + " is larger than any save file of this game (over " + std::to_string(limit >> 20) +
           " MiB)";
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    // Opened without blocking, so that a FIFO with no writer cannot hold the game up before the
    // check below refuses it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) fail("cannot open", path);
    struct stat st{};
    // Asks the open descriptor rather than the path, so the file checked is the file read even if
    // the path is replaced in between.
    if (::fstat(fd.get(), &st) != 0) fail("cannot read", path);
    if (!S_ISREG(st.st_mode))
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                path.string() + " is " + KindOfFile(st.st_mode) + ", not a save file");
    if (std::uint64_t(st.st_size) > limit)
        throw std::system_error(std::make_error_code(std::errc::file_too_large), TooBig(path, limit));
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // One byte more than the limit is asked for, so that a file that grew while it was read is seen.
        if (done == bytes.size()) {
            if (bytes.size() > limit) break;
            // A 10-byte file fills its buffer at once, grows it to 4096 (under a larger limit),
            // and the next read returns 0 and ends the loop. A file of exactly the limit gets one
            // spare byte, which stays unused unless the file grew.
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read", path);
        if (n == 0) break;
        done += std::size_t(n);
    }
    if (done > limit) throw std::system_error(std::make_error_code(std::errc::file_too_large), TooBig(path, limit));
    bytes.resize(done);
    return bytes;
}

std::vector<std::filesystem::path> KeptAsideFiles(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A name equal to the bare prefix has no stamp and is not counted.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) files.push_back(entry.path());
    }
    // Directory order is unspecified. The stamps have fixed width, so sorting by name sorts by
    // time, and a plain stamp comes before its "-01".
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

std::filesystem::path FreeKeptName(const std::filesystem::path& folder, const std::string& prefix) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    // UTC keeps the names in order when local time is set back for the season.
    gmtime_r(&seconds, &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d.%03ld", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    const std::string base = prefix + stamp;
    // Within one millisecond the files get "-01", "-02", ... after the highest number in use, so
    // that a name freed by the clean-up is never taken again out of order.
    int highest = -1;
    // The plain stamp counts as 0 and "-07" as 7, which makes the next one "-08"; -1 means that
    // the stamp is still unused.
    for (const auto& kept : KeptAsideFiles(folder, prefix)) {
        const std::string name = kept.filename().string();
        if (name == base)
            highest = std::max(highest, 0);
        else if (name.size() == base.size() + 3 && name.compare(0, base.size(), base) == 0 && name[base.size()] == '-')
            highest = std::max(highest, std::atoi(name.c_str() + base.size() + 1));
    }
    std::filesystem::path candidate = folder / base;
    if (highest >= 0) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d", std::min(highest + 1, 99));
        candidate = folder / (base + suffix);
    }
    return candidate;
}

}  // namespace

KeptAside KeepAside(const std::filesystem::path& path, const std::string& prefix, std::size_t keep) {
    KeptAside result;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::filesystem::path kept = FreeKeptName(folder, prefix);
    std::error_code ec;
    // A failure is returned in the result instead of thrown, and the older kept files are then
    // left alone.
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    result.keptAs = kept;
    auto all = KeptAsideFiles(folder, prefix);
    // Adding keep to i avoids the unsigned wrap of size minus keep when there are few files. With
    // 7 files and keep 5, indices 0 and 1 go; the file just moved counts among the 5.
    for (std::size_t i = 0; i + keep < all.size(); ++i) std::filesystem::remove(all[i], ec);
    WriteBack();
    return result;
}

}  // namespace BaseAssets
