/*
 * Keeps a table of named callbacks and builds one JSON object from it on request, running each
 * callback at that moment so the values are current.
 */
#include "engine/core/Statics.h"

#include <map>

namespace eng {
namespace {
// Created on first use, so registering during static initialization works.
std::map<std::string, std::function<nlohmann::json()>>& Providers() {
    static std::map<std::string, std::function<nlohmann::json()>> p;
    return p;
}
}  // namespace

void Statics::Register(const std::string& name, std::function<nlohmann::json()> provider) {
    Providers()[name] = std::move(provider);
}
void Statics::Unregister(const std::string& name) { Providers().erase(name); }

nlohmann::json Statics::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, fn] : Providers()) out[name] = fn();
    return out;
}

}  // namespace eng
