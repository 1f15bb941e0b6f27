#pragma once
// The shortest text that reads back as exactly the same number, written as std::to_chars writes a
// float or double without a format: the fewer characters of fixed ("0.001234", "123456792") and
// scientific ("1e+20", "1.5e-07") notation, fixed on a tie; "inf", "-inf", "nan", "-nan", "0",
// "-0" for the special values. The save and the number labels are written with it, so that they
// are the same text on every platform.
#include <string>

namespace eng {

std::string ShortestText(float v);
std::string ShortestText(double v);

// The same text made with snprintf and strtof/strtod only. ShortestText uses it where the standard
// library has no floating-point to_chars (libc++ 13, which emscripten 3.1 ships); tests compare the
// two where both exist.
std::string ShortestTextPortable(float v);
std::string ShortestTextPortable(double v);

}  // namespace eng
