#pragma once
// One game at a time on a data folder: an advisory lock on a lock file in it, held for as long as
// the lock object lives (the whole run), so that two games never overwrite each other's progress.
#include <filesystem>
#include <string>

namespace BaseAssets {

class FolderLock {
public:
    static constexpr const char* FileName = "lumberlane.lock";
    enum class Status { Locked, InUse, Unavailable };

    // Takes the lock of `folder` without waiting. InUse: another process holds it (`holder` names
    // it when it wrote its id). Unavailable: no lock file could be made or locked there (a folder
    // that cannot be written to); the game then runs, and its saves report why they fail.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return status_; }
    const std::string& holder() const { return holder_; }  // InUse: "process 1234", or ""
    const std::string& error() const { return error_; }    // Unavailable: why
    std::filesystem::path file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    Status status_ = Status::Unavailable;
    std::string holder_, error_;
};

}  // namespace BaseAssets
