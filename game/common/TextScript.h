#pragma once
// One shared look for plain text labels: font, size, colour, outline and drop shadow come from a
// settings asset, so that every label of a kind reads the same.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace eng {
class Text;
}

class TextSettings : public eng::Asset {
public:
    eng::AssetRef<eng::Font> font;
    eng::FontStyle fontStyle = eng::FontStyle::Normal;
    int fontSize = 36;
    eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter;
    eng::HorizontalWrapMode horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    eng::VerticalWrapMode verticalOverflow = eng::VerticalWrapMode::Overflow;
    eng::Color color = eng::Color::white();
    bool outline = false;
    bool shadow = false;
    eng::Color shadowColor{0, 0, 0, 0.5f};
    eng::Vec3 scale{1, 1, 1};
};

class TextScript : public eng::Component {
public:
    eng::AssetRef<TextSettings> textData;
    eng::Handle<eng::Text> text;

    void OnValidate() override;
    void Awake() override;
    void OnEnable() override;

    void Init();
    void SetText(const std::string& value);
};

// Marks a rich-text label; it has no behaviour of its own.
class RichTextScript : public eng::Component {};
