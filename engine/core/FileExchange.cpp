/*
 * Passes files between the game and the player through one process-wide exchange, falling back to
 * a folder on disk when none is set. Offer writes at once and returns the outcome, while Request
 * reads at once but only queues the result, and RunDeliveries later hands it to the callback. The
 * slot and the queue are shared without a lock, so calls belong on one thread.
 */
#include "engine/core/FileExchange.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/DataFolder.h"

namespace eng {
namespace {

// Built on first use, so static initialisers elsewhere may call it in any order. Null means that
// no exchange has been set.
std::unique_ptr<FileExchange>& ExchangeSlot() {
    static std::unique_ptr<FileExchange> exchange;
    return exchange;
}

std::vector<std::pair<FileExchange::ReceiveDone, FileExchange::Received>>& Queue() {
    static std::vector<std::pair<FileExchange::ReceiveDone, FileExchange::Received>> queue;
    return queue;
}

// A name the player sees, with no folder in it that could lead out of the exchange's folder.
bool PlainName(const std::string& name) {
    // A std::string can hold a zero byte, but a system call would end the name there and open a
    // different file.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

FileExchange::Received Failed(std::string error) {
    FileExchange::Received r;
    r.error = std::move(error);
    return r;
}

FileExchange::Received ReadFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return Failed("there is no file " + path.string() + " (put the file there and try again)");
    // A FIFO or a device could block or never end: only a regular file is read.
    if (!std::filesystem::is_regular_file(status)) return Failed(path.string() + " is not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    // An early refusal only: if the size can't be had, the loop below still enforces the limit.
    if (!ec && size > limit)
        return Failed(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(limit) + " it may have");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed("cannot open " + path.string() + ": " + std::strerror(errno));
    FileExchange::Received r;
    r.from = path.string();
    // In chunks up to one byte past the limit, so that a file that grew since its size was taken is
    // still refused, and a small file costs no more memory than it holds.
    std::vector<char> chunk(std::size_t(1) << 16);
    // With a limit of 100000, the first chunk gives 65536 bytes and the loop goes on; the second
    // can bring 131072, which ends it. Memory thus stays within the limit plus one chunk.
    while (in && r.bytes.size() <= limit) {
        in.read(chunk.data(), std::streamsize(chunk.size()));
        // The last read is usually short, so gcount says how much of the chunk is fresh.
        r.bytes.insert(r.bytes.end(), chunk.data(), chunk.data() + in.gcount());
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // finish.
    if (in.bad()) return Failed("cannot read " + path.string() + ": " + std::strerror(errno));
    if (r.bytes.size() > limit)
        return Failed(path.string() + " is more than the " + std::to_string(limit) + " bytes it may have");
    r.ok = true;
    return r;
}

}  // namespace

FileExchange& FileExchange::Current() {
    // The reference dies with the next Set, so callers should not keep it.
    if (ExchangeSlot()) return *ExchangeSlot();
    static FolderFileExchange desktop;
    return desktop;
}

void FileExchange::Set(std::unique_ptr<FileExchange> exchange) { ExchangeSlot() = std::move(exchange); }

void FileExchange::Deliver(ReceiveDone done, Received received) {
    // An empty callback is dropped here, as calling it later would throw.
    if (done) Queue().emplace_back(std::move(done), std::move(received));
}

void FileExchange::RunDeliveries() {
    if (Queue().empty()) return;
    // What a delivery queues in turn waits for the next frame.
    auto now = std::exchange(Queue(), {});
    // Walks a local vector, so a callback may call Request without disturbing this loop.
    for (auto& [done, received] : now) done(std::move(received));
}

std::filesystem::path FolderFileExchange::Folder() const { return folder_.empty() ? DataFolder::Path() : folder_; }

FileExchange::Offered FolderFileExchange::Offer(const std::string& name, std::span<const std::uint8_t> bytes) {
    Offered o;
    if (!PlainName(name)) {
        o.error = "\"" + name + "\" is not a plain file name";
        return o;
    }
    std::filesystem::path path, temp;
    try {
        path = Folder() / name;
    } catch (const std::exception& e) {
        o.error = e.what();
        return o;
    }
    // Kept in the target's own folder so that the rename stays within one file system.
    temp = path.parent_path() / ("." + name + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            o.error = "cannot create " + temp.string() + ": " + std::strerror(errno);
            return o;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the check below and not unseen in
        // the destructor.
        out.close();
        if (!out) {
            o.error = "cannot write " + temp.string() + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return o;
        }
    }
    std::error_code ec;
    // Replaces an earlier file of that name only once the new one is complete.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        o.error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return o;
    }
    o.ok = true;
    o.where = path.string();
    return o;
}

void FolderFileExchange::Request(const std::string& name, std::size_t limit, ReceiveDone done) {
    Received r;
    if (!PlainName(name)) {
        r = Failed("\"" + name + "\" is not a plain file name");
    } else {
        try {
            r = ReadFile(Folder() / name, limit);
        } catch (const std::exception& e) {
            r = Failed(e.what());
        }
    }
    // Failures take the same queue as successes, so `done` never runs inside Request.
    Deliver(std::move(done), std::move(r));
}

}  // namespace eng
