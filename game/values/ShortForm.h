#pragma once
// The counters' short text: whole numbers below a thousand, then one cut decimal with "k" below
// a hundred thousand, then "m" (which starts at one hundred thousand: 100000 gives 0.1m).
#include <string>

std::string ShortValueText(float x);
