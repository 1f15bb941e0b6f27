/*
 * Ends the process at a named point, flushing its message first because _exit runs no exit
 * handlers and skips normal stream clean-up.
 */
#include "game/saves/StopPoint.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BaseAssets {

void StopIfAskedAt(const char* point) {
    const char* asked = std::getenv("LUMBERLANE_STOP_AT");
    if (!asked || std::strcmp(asked, point) != 0) return;
    std::fprintf(stderr, "lumberlane: stopped at %s (LUMBERLANE_STOP_AT)\n", point);
    std::fflush(stderr);
    ::_exit(StoppedStatus);
}

}  // namespace BaseAssets
