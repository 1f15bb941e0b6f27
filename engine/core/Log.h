#pragma once
// The engine log: every message is written to standard error and kept for the dump.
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
};

}  // namespace eng
