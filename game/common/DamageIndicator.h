#pragma once
// Floating numbers (damage on blocks, stat changes of the hammer) from a fixed pool of labels
// handed out in turn. A scene holds one: a second is a content error, since the single instance
// would quietly serve one of them to every caller.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"

class DamageTextScript;

class DamageIndicator : public eng::Component {
public:
    enum class ColorType : std::int32_t { White = 0, Red = 1, Orange = 2, Yellow = 3, Green = 4, Blue = 5, Purple = 6 };

    struct ColorClass {
        std::string n;
        ColorType colorType = ColorType::White;
        eng::Color color = eng::Color::white();
    };

    static DamageIndicator* scr();

    std::uint32_t count = 10;
    eng::AssetRef<eng::Template> prefText;  // a label with a DamageTextScript
    float speed = 1;
    float spread = 0;
    eng::AnimationCurve moveCurve;
    eng::AnimationCurve scaleCurve;
    std::vector<eng::Handle<DamageTextScript>> damageTexts;
    int index = 0;
    std::vector<ColorClass> colors;

    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A world position when the labels' canvas stands in the world, a screen position otherwise.
    // A colour with no entry in `colors` shows nothing and writes an error naming it.
    void Show(eng::Vec3 position, const std::string& txt, ColorType color);
    // The first entry's colour for the type; none when `colors` has no entry for it.
    std::optional<eng::Color> ColorOf(ColorType color) const;
};

// A test aid: shows "10" every few seconds at its own place.
class DamageIndicatorExample : public eng::Component {
public:
    bool world = true;
    float seconds = 1;
    float t = 0;
    void Update() override;
};
