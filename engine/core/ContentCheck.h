#pragma once
// An authored value that cannot work is a content error at load, not a level that quietly never
// ends. A component's OnValidate reports one with FailContent; the content loader that runs
// OnValidate completes the message with the file and the object's path in it:
//
//   void Spinner::OnValidate() {
//       if (!(speed > 0)) eng::FailContent(*this, "speed", "a speed above 0");
//   }
//   -> assets/Scenes/Demo.json: at Demo/Wheel/Spinner/speed: expected a speed above 0
#include <string>

namespace eng {

class Component;

// Throws a ContentError for `field` of `component` (no file yet: the loader names it).
[[noreturn]] void FailContent(const Component& component, const std::string& field, const std::string& expected);

// A number as a message shows it: -5, 0.25, 1e+06, nan.
std::string ShownNumber(double value);

}  // namespace eng
