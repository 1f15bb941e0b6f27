#pragma once
#include <string>
#include <string_view>

namespace eng::nrbf {

// A type name with the library part of every generic argument dropped, so that classes can be told
// apart whatever library name the file gives them:
// "Dictionary`2[[System.String, mscorlib, ...],[Value+Type, Any, ...]]" -> "Dictionary`2[[System.String],[Value+Type]]".
std::string WithoutLibraries(std::string_view typeName);

}  // namespace eng::nrbf
