#pragma once
// The value record with its behaviour; the record itself is in game/saves/ValueData.h, since the
// progress record keeps its counters.
#include "game/saves/ValueData.h"
