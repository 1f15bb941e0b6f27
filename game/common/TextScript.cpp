/*
 * Copies a shared settings asset onto the text component beside it, along with the object's scale
 * and its outline and shadow effects. Validate, Awake and enable all run the same Init, which
 * overwrites the label's look each time, so edits made directly on the label do not last. SetText
 * changes only the words and goes through the handle that Init stores.
 */
#include "game/common/TextScript.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

void TextScript::OnValidate() { Init(); }

void TextScript::Awake() { Init(); }

void TextScript::OnEnable() { Init(); }

void TextScript::Init() {
    text = GetComponent<eng::Text>();
    eng::Text* label = text.get();
    if (!label) {
        eng::Log::Warning("No text component!");
        return;
    }
    if (!textData) {
        eng::Log::Warning("No text data!");
        return;
    }
    const TextSettings& s = *textData;
    label->font = s.font;
    label->fontStyle = s.fontStyle;
    label->fontSize = float(s.fontSize);
    label->alignment = s.alignment;
    label->horizontalOverflow = s.horizontalOverflow;
    label->verticalOverflow = s.verticalOverflow;
    label->color = s.color;
    transform().SetLocalScale(s.scale);

    // The last effect of each kind counts; the missing one is added.
    eng::Shadow* outline = nullptr;
    eng::Shadow* shadow = nullptr;
    for (eng::Shadow* effect : object().GetComponents<eng::Shadow>()) {
        // Outline is itself a Shadow, so the query returns both kinds and the cast tells them
        // apart.
        if (dynamic_cast<eng::Outline*>(effect))
            outline = effect;
        else
            shadow = effect;
    }
    // Both effects are added even when the settings turn them off; the flags below only enable or
    // disable them, and a later Init finds them again instead of adding more.
    if (!outline) outline = object().AddComponent<eng::Outline>();
    if (!shadow) shadow = object().AddComponent<eng::Shadow>();

    // Effect offsets grow with the font, with 36 as the size of factor 1: at 72, k is 2, so the
    // outline is (3, 3) and the shadow (3, -6).
    const float k = float(s.fontSize) / 36.0f;
    outline->SetEnabled(s.outline);
    outline->effectDistance = {1.5f * k, 1.5f * k};
    outline->effectColor = s.shadowColor;
    shadow->SetEnabled(s.shadow);
    shadow->effectDistance = {1.5f * k, -3 * k};
    shadow->effectColor = s.shadowColor;
}

// Does nothing until Init has found a label, and the value is not kept for later.
void TextScript::SetText(const std::string& value) {
    if (eng::Text* label = text.get()) label->SetText(value);
}

LL_REFLECT_NAMED(TextSettings, "TextSettings") {
    r.Base<eng::Asset>();
    r.Field("font", &TextSettings::font);
    r.Field("fontStyle", &TextSettings::fontStyle);
    r.Field("fontSize", &TextSettings::fontSize);
    r.Field("alignment", &TextSettings::alignment);
    r.Field("horizontalOverflow", &TextSettings::horizontalOverflow);
    r.Field("verticalOverflow", &TextSettings::verticalOverflow);
    r.Field("color", &TextSettings::color);
    r.Field("outline", &TextSettings::outline);
    r.Field("shadow", &TextSettings::shadow);
    r.Field("shadowColor", &TextSettings::shadowColor);
    r.Field("scale", &TextSettings::scale);
}

LL_REFLECT_NAMED(TextScript, "TextScript") {
    r.Base<eng::Component>();
    r.Field("textData", &TextScript::textData);
    r.Field("text", &TextScript::text);
}

LL_REFLECT_NAMED(RichTextScript, "RichTextScript") { r.Base<eng::Component>(); }
