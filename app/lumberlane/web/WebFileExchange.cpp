// The page's file exchange: an offered file becomes a download of the browser, a requested file
// comes from the browser's file picker (storage.js does both). The bytes pass through the page's
// in-memory file system, in a folder of their own, outside the saved data folder.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FileExchange.h"

namespace {

const std::filesystem::path kFolder = "/tmp/file-exchange";

struct Pending {
    std::size_t limit = 0;
    eng::FileExchange::ReceiveDone done;
};
std::map<int, Pending>& PendingRequests() {
    static std::map<int, Pending> requests;
    return requests;
}

std::filesystem::path Slot(int id) { return kFolder / ("request-" + std::to_string(id)); }

class WebFileExchange final : public eng::FileExchange {
public:
    Offered Offer(const std::string& name, std::span<const std::uint8_t> bytes) override {
        Offered r;
        std::error_code ec;
        std::filesystem::create_directories(kFolder, ec);
        const std::filesystem::path file = kFolder / "offer";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) {
                r.error = "the browser has no room for the file in memory";
                return r;
            }
        }
        EM_ASM({ Module.downloadFile(UTF8ToString($0), UTF8ToString($1)); }, file.c_str(), name.c_str());
        std::filesystem::remove(file, ec);
        r.ok = true;
        r.where = "the browser's downloads, as " + name;
        return r;
    }

    // The picker asks for any file: the name the desktop looks for does not bind the player here.
    void Request(const std::string&, std::size_t limit, ReceiveDone done) override {
        static int next = 0;
        const int id = ++next;
        std::error_code ec;
        std::filesystem::create_directories(kFolder, ec);
        PendingRequests()[id] = Pending{limit, std::move(done)};
        EM_ASM(
            {
                const id = $0;
                Module.uploadFile(UTF8ToString($1), $2, function(code) { Module._ll_file_chosen(id, code); });
            },
            id, Slot(id).c_str(), double(limit));
    }
};

}  // namespace

// storage.js: the picker of request `id` answered (1 a file, 0 none chosen, -1 unreadable, -2 too big).
extern "C" EMSCRIPTEN_KEEPALIVE void ll_file_chosen(int id, int code) {
    auto it = PendingRequests().find(id);
    if (it == PendingRequests().end()) return;
    Pending p = std::move(it->second);
    PendingRequests().erase(it);
    if (code == 0) return;  // abandoned: the game keeps what it had
    eng::FileExchange::Received r;
    const std::filesystem::path file = Slot(id);
    const std::filesystem::path nameFile = file.string() + ".name";
    {
        std::ifstream in(nameFile, std::ios::binary);
        std::getline(in, r.from);
    }
    if (r.from.empty()) r.from = "chosen in the browser";
    if (code == -2) {
        r.error = "the file " + r.from + " is larger than any save (over " + std::to_string(p.limit >> 20) +
                  " MiB); choose the file the game exported";
    } else if (code < 0) {
        r.error = "the browser could not read the file " + r.from + "; choose it again";
    } else {
        std::ifstream in(file, std::ios::binary);
        r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (r.bytes.size() > p.limit) {
            r.bytes.clear();
            r.error = "the file " + r.from + " is larger than any save; choose the file the game exported";
        } else {
            r.ok = true;
        }
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(nameFile, ec);
    eng::FileExchange::Deliver(std::move(p.done), std::move(r));
}

void UseWebFileExchange() { eng::FileExchange::Set(std::make_unique<WebFileExchange>()); }
