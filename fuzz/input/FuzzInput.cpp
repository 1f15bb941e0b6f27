// The input-script parser on arbitrary text: it refuses with a message naming the line, or what it
// accepts formats back to lines that parse to the same events.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::ScriptEvent> events;
    try {
        events = eng::ParseInputScript(text, "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::string again;
    for (const auto& e : events) again += eng::FormatScriptEvent(e) + "\n";
    const auto reparsed = eng::ParseInputScript(again, "fuzz (formatted)");
    if (reparsed.size() != events.size()) std::abort();
    for (size_t i = 0; i < events.size(); ++i) {
        const auto &a = events[i], &b = reparsed[i];
        if (a.frame != b.frame || a.event.kind != b.event.kind || a.event.key != b.event.key) std::abort();
        if (FormatScriptEvent(a) != FormatScriptEvent(b)) std::abort();
    }
    return 0;
}
