#pragma once
// A fixed pool of icon movers in the UI, handed out in turn for each flight.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {
class Sprite;
}
class UIMover;

class UIMoveManager : public eng::Component {
public:
    static UIMoveManager* Instance();

    eng::AssetRef<eng::Template> prefObject;
    int count = 10;
    std::vector<eng::Handle<UIMover>> movers;
    int index = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // With delay 0 the flight starts at once; otherwise after `delay` real seconds, on the mover
    // that is next when the wait ends. A mover still flying is restarted (its old arrival lost).
    void StartMove(eng::Vec3 start, eng::Vec3 end, float duration, float delay, std::shared_ptr<eng::Sprite> icon,
                   std::function<void()> onReached);
    // Deals value out one by one over count entries: 10 over 3 gives 4, 3, 3.
    static std::vector<int> SplitValue(int count, int value);

private:
    void StartOnPool(eng::Vec3 start, eng::Vec3 end, float duration, std::shared_ptr<eng::Sprite> icon,
                     std::function<void()> onReached);
    eng::Routine DelayedStart(eng::Vec3 start, eng::Vec3 end, float duration, float delay,
                              std::shared_ptr<eng::Sprite> icon, std::function<void()> onReached);
};
