#pragma once
// The value record with its behaviour; see ValueData.h.
#include "game/values/ValueData.h"
