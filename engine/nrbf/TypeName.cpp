#include "engine/nrbf/TypeName.h"

#include <vector>

namespace eng::nrbf {

std::string WithoutLibraries(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // For each open bracket: whether it encloses one generic argument (opened right after '[' or ',').
    std::vector<bool> argument;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[') {
            char before = out.empty() ? '\0' : out.back();
            argument.push_back(before == '[' || (before == ',' && !argument.empty() && !argument.back()));
            out += c;
        } else if (c == ']') {
            if (!argument.empty()) argument.pop_back();
            out += c;
        } else if (c == ',' && !argument.empty() && argument.back()) {
            // The library part runs to the bracket that closes this argument.
            int depth = 0;
            while (i + 1 < name.size() && !(depth == 0 && name[i + 1] == ']')) {
                if (name[i + 1] == '[') ++depth;
                if (name[i + 1] == ']') --depth;
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace eng::nrbf
