#pragma once
// The four publisher SDK operations the frame uses: start, a ready listener, and the level
// started / level completed notifications whose continuation lets the game go on.
#include <functional>

namespace BaseAssets {

class Publisher {
public:
    static void Start();
    static void AddReadyListener(std::function<void()> listener);
    static void LevelStarted(int levelNumber, std::function<void()> continuation);
    static void LevelCompleted(int levelNumber, std::function<void()> continuation);
};

}  // namespace BaseAssets
