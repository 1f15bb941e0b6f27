#pragma once
// Handing a file to the player and taking one from the player: the seam between the game and what
// the platform offers for it. The desktop's exchange (the default) uses the data folder: an offered
// file is written there, and a requested file is read from there, where the player put it. A
// browser's exchange offers a file as a download and asks for one with the browser's file picker.
//
//   FileExchange::Current().Offer("save-export.data", bytes);            // where it went, or why not
//   FileExchange::Current().Request("save-import.data", limit, [](FileExchange::Received r) { ... });
//
// A requested file always arrives later, at the start of a frame (FileExchange::RunDeliveries,
// which Engine::Step calls first), never inside Request: a picker answers when the player has chosen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class FileExchange {
public:
    struct Offered {
        bool ok = false;
        std::string where;  // ok: where the player finds the file, said to the player ("/home/me/.../x.data")
        std::string error;  // not ok: why it could not be offered
    };
    struct Received {
        bool ok = false;
        std::vector<std::uint8_t> bytes;  // ok: the whole file, at most the limit asked for
        std::string from;                 // where it came from, said to the player (a path, a file name)
        std::string error;                // not ok: what went wrong and what the player can do
    };
    using ReceiveDone = std::function<void(Received)>;

    virtual ~FileExchange() = default;

    // Offers `bytes` to the player as a file called `name` (a plain file name, no folders).
    virtual Offered Offer(const std::string& name, std::span<const std::uint8_t> bytes) = 0;
    // Asks the player for a file; `name` is the one the desktop looks for. A file over `limit` bytes
    // is refused without being read whole. `done` runs once, at the start of a later frame; a
    // request the player abandons (a picker closed without a choice) may never run it.
    virtual void Request(const std::string& name, std::size_t limit, ReceiveDone done) = 0;

    // The exchange in use: the one set, else the desktop's.
    static FileExchange& Current();
    // Puts `exchange` in use (a platform backend does at start); nullptr goes back to the desktop's.
    static void Set(std::unique_ptr<FileExchange> exchange);

    // For exchanges: queues `done(received)` for the start of the next frame.
    static void Deliver(ReceiveDone done, Received received);
    // Runs the queued deliveries, in the order they came. Engine::Step calls it first thing in a frame.
    static void RunDeliveries();
};

// The desktop's exchange: files in a folder (the data folder unless told another).
class FolderFileExchange : public FileExchange {
public:
    FolderFileExchange() = default;
    explicit FolderFileExchange(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Writes `folder`/name through a temporary file and a rename, so a cut-off write leaves no half file.
    Offered Offer(const std::string& name, std::span<const std::uint8_t> bytes) override;
    // Reads `folder`/name: a regular file of at most `limit` bytes.
    void Request(const std::string& name, std::size_t limit, ReceiveDone done) override;

private:
    std::filesystem::path Folder() const;
    std::filesystem::path folder_;  // empty: the data folder
};

}  // namespace eng
