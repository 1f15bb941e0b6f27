/*
 * Keeps the log in one function-local object made on first use, so static constructors elsewhere
 * may already log; Write stores a copy of the message, echoes it to standard error, does both or
 * neither, as two independent flags say.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
struct LogState {
    std::vector<LogEntry> entries;
    bool echo = true;
    bool keep = true;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.keep) s.entries.push_back({level, std::string(text)});
    if (s.echo) {
        // A string_view need not end in a null, so its length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
    }
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() { State().entries.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetKeep(bool keep) { State().keep = keep; }

}  // namespace eng
