// Content names of the UI module's components and enums.
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

// Ties name strings to the UI enums, component fields and two Dropdown methods, so that they can
// be reached by name. Each component block declares its base first and then lists only what its
// own class adds, so Text and Image get the shared graphic fields through Graphic. The string and
// the C++ identifier are separate: a member can be renamed by changing its pointer here, while
// changing the string changes the name that content has to use.
LL_ENUM(RenderMode, "RenderMode", ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
LL_ENUM(ScaleMode, "CanvasScaler.ScaleMode", ConstantPixelSize, ScaleWithScreenSize)
LL_ENUM(ScreenMatchMode, "CanvasScaler.ScreenMatchMode", MatchWidthOrHeight, Expand, Shrink)
LL_ENUM(ImageType, "Image.Type", Simple, Filled)
LL_ENUM(FillMethod, "Image.FillMethod", Horizontal, Vertical, Radial360)
LL_ENUM(TextAnchor, "TextAnchor", UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)
LL_ENUM(HorizontalWrapMode, "HorizontalWrapMode", Wrap, Overflow)
LL_ENUM(VerticalWrapMode, "VerticalWrapMode", Truncate, Overflow)
LL_ENUM(FontStyle, "FontStyle", Normal, Bold, Italic, BoldAndItalic)

LL_REFLECT_NAMED(RectTransform, "RectTransform") {
    r.Base<Component>();
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
}

LL_REFLECT_NAMED(Canvas, "Canvas") {
    r.Base<Component>();
    r.Field("renderMode", &Canvas::renderMode);
    r.Field("worldCamera", &Canvas::worldCamera);
    r.Field("planeDistance", &Canvas::planeDistance);
    r.Field("sortingOrder", &Canvas::sortingOrder);
}

LL_REFLECT_NAMED(CanvasScaler, "CanvasScaler") {
    r.Base<Component>();
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    r.Field("referenceResolution", &CanvasScaler::referenceResolution);
    r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

// Registered once here for the graphics below. Text's constructor turns raycastTarget off, so a
// new label starts with false there.
LL_REFLECT_NAMED(Graphic, "Graphic") {
    r.Base<Component>();
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

// The enum behind the type names above is called ImageType in C++ but "Image.Type" by name; the
// dotted form puts it under its component.
LL_REFLECT_NAMED(Image, "Image") {
    r.Base<Graphic>();
    r.Field("sprite", &Image::sprite);
    r.Field("type", &Image::type);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillAmount", &Image::fillAmount);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("preserveAspect", &Image::preserveAspect);
    r.Field("cornerRadius", &Image::cornerRadius);
}

// These fields, with color from Graphic, are the same ones Text::AppendDrawKey writes. A new field
// that affects drawing has to be added there as well as here, and to Text::settings() if the
// layout needs it.
LL_REFLECT_NAMED(Text, "Text") {
    r.Base<Graphic>();
    r.Field("text", &Text::text);
    r.Field("font", &Text::font);
    r.Field("fontSize", &Text::fontSize);
    r.Field("fontStyle", &Text::fontStyle);
    r.Field("alignment", &Text::alignment);
    r.Field("horizontalOverflow", &Text::horizontalOverflow);
    r.Field("verticalOverflow", &Text::verticalOverflow);
    r.Field("richText", &Text::richText);
    r.Field("lineSpacing", &Text::lineSpacing);
}

// The enabled state is part of Shadow's draw key but is not listed here, as it is not a field of
// Shadow itself.
LL_REFLECT_NAMED(Shadow, "Shadow") {
    r.Base<Component>();
    r.Field("effectColor", &Shadow::effectColor);
    r.Field("effectDistance", &Shadow::effectDistance);
    r.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

// Outline adds no fields, only its own Offsets(). It still needs an entry, so that it has a name
// distinct from Shadow.
LL_REFLECT_NAMED(Outline, "Outline") { r.Base<Shadow>(); }

// Unlike the component blocks, this one declares no base: an option is registered as a plain
// record of text and image.
LL_REFLECT_NAMED(DropdownOption, "Dropdown.OptionData") {
    r.Field("text", &DropdownOption::text);
    r.Field("image", &DropdownOption::image);
}

LL_REFLECT_NAMED(Dropdown, "Dropdown") {
    r.Base<Component>();
    r.Field("options", &Dropdown::options);
    r.Field("value", &Dropdown::value);
    r.Field("captionText", &Dropdown::captionText);
    r.Field("captionImage", &Dropdown::captionImage);
    r.Field("itemHeight", &Dropdown::itemHeight);
    r.Field("onValueChanged", &Dropdown::onValueChanged);
    // Show and Hide are registered as methods, so they can be found by name just as the fields
    // are.
    r.Method("Show", &Dropdown::Show);
    r.Method("Hide", &Dropdown::Hide);
}

}  // namespace eng
