#pragma once
// A text label: font, size, style, colour, alignment and overflow rules, rich-text tags.
// Shadow and Outline components on the same object draw offset copies under the text.
#include <string>

#include "engine/core/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiField.h"

namespace eng {

class Text : public Graphic {
public:
    UiField<std::string> text;
    UiField<AssetRef<Font>> font;  // null = the bundled font
    UiField<float> fontSize{14.0f};
    UiField<FontStyle> fontStyle{FontStyle::Normal};
    UiField<TextAnchor> alignment{TextAnchor::UpperLeft};
    UiField<HorizontalWrapMode> horizontalOverflow{HorizontalWrapMode::Wrap};
    UiField<VerticalWrapMode> verticalOverflow{VerticalWrapMode::Truncate};
    UiField<bool> richText{true};
    UiField<float> lineSpacing{1.0f};

    Text() { raycastTarget = false; }
    void SetText(std::string t) { text = std::move(t); }
    TextSettings settings() const;
    TextLayoutResult Layout() const;
    float preferredWidth() const;

    void Populate(CanvasDrawList& out, const Mat4& toCanvas, float pixelScale) override;
    bool AppendDrawKey(std::string& key) const override;
};

// A drop shadow under a graphic: a copy offset by effectDistance (canvas units) in effectColor.
class Shadow : public Component {
public:
    Shadow();
    ~Shadow() override;

    UiField<Color> effectColor{Color{0, 0, 0, 0.5f}};
    UiField<Vec2> effectDistance{Vec2{1, -1}};
    UiField<bool> useGraphicAlpha{true};
    // The offsets at which copies are drawn.
    virtual std::vector<Vec2> Offsets() const { return {effectDistance}; }
    // What the copies are drawn from (offsets derive from these fields and the class).
    void AppendDrawKey(std::string& key) const;

    void OnEnable() override;
    void OnDisable() override;
};

// An outline: four copies offset diagonally by effectDistance.
class Outline : public Shadow {
public:
    std::vector<Vec2> Offsets() const override;
};

}  // namespace eng
