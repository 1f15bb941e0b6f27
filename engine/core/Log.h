#pragma once
// The engine log: every message is written to standard error and kept for the dump (while keeping
// is on, as it is unless the app turns it off for a run that writes no dump).
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };
const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // Tests silence standard error; entries are still kept.
    static void SetEcho(bool echo);
    // Off: messages are only echoed, so a long session without a dump does not grow with its log.
    static void SetKeep(bool keep);
};

}  // namespace eng
