#pragma once
// The on-screen hammer state: icons of the current and next hammer, the year's progress towards the
// next hammer, and the year as text. Each follows HammerManager's OnYearChange.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class HammerManager;

class HammerIcon : public eng::Component {
public:
    enum class IconType : int32_t { Current = 0, Next = 1 };
    void UpdateIcon();
    void Start() override;

    IconType iconType = IconType::Current;
    eng::Handle<eng::Image> icon;
};

class YearFill : public eng::Component {
public:
    // Progress of the year from the current hammer's activation year to the next one's, in [0, 1].
    static float FillOf(const HammerManager& manager);
    void UpdateFill();
    void Start() override;

    eng::Handle<eng::Image> fill;

private:
    eng::Routine SubscribeNextFrame();
};

class YearText : public eng::Component {
public:
    void UpdateText();
    void Start() override;

    eng::Handle<eng::Text> textMesh;
    std::string addition;
    bool addToEnd = false;

private:
    eng::Routine SubscribeNextFrame();
};

// Marks the screen group of the hammer displays (hidden when the house building starts).
class YearUI : public eng::Component {
public:
    static YearUI* Instance();
    void Awake() override;
    void OnDestroy() override;
};

class HammerUpgrades : public eng::Component {};
