#pragma once
// The state dump written at exit with --dump: frame, time, scenes' objects with every reflected
// field, registered statics and the log.
#include <nlohmann/json.hpp>

namespace eng {

class Engine;
class Object;
nlohmann::json DumpObject(const Object& o);
nlohmann::json DumpState(Engine& engine);

}  // namespace eng
