/*
 * Builds the popup of a dropdown out of ordinary UI objects, takes it down again, and keeps the
 * caption in step with the chosen option. Show creates a click-catching blocker and a list under
 * the outermost canvas; a click on an entry or on the blocker comes back to the dropdown through a
 * handle, which sets the value if needed and hides both. The handles to the list, the blocker and
 * the entries are what tells open from closed, so they are reset in the same call that destroys
 * the objects.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// An entry of the open list: choosing it sets the dropdown's value.
class DropdownItem : public Component, public IPointerClickHandler {
public:
    Handle<Dropdown> owner;
    int index = 0;
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) {
            // The value is set first, so listeners run while the list is still expanded. Choosing
            // the option already shown notifies nobody but still closes the list.
            d->SetValue(index);
            d->Hide();
        }
    }
};

// The full-screen catcher behind the open list: a click outside closes it.
class DropdownBlocker : public Component, public IPointerClickHandler {
public:
    Handle<Dropdown> owner;
    void OnPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

LL_REFLECT_NAMED(DropdownItem, "DropdownItem") { r.Base<Component>(); }
LL_REFLECT_NAMED(DropdownBlocker, "DropdownBlocker") { r.Base<Component>(); }

// With equal anchors the size is the rect's own; with stretched anchors it is added to the
// parent's span, so zero fills the parent and a negative value insets.
RectTransform* AddRect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

}  // namespace

// No listener is told, even when the value drops back to 0 here.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

// The value stays as it is, but the caption can still change: after an empty list, value 0 now
// names the first added option.
void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

// With three options 7 becomes 2 and -1 becomes 0; with no options the value is 0.
void Dropdown::SetValueWithoutNotify(int v) {
    value = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    const int before = value;
    SetValueWithoutNotify(v);
    // The clamped value is what counts: with three options and value 2, SetValue(9) ends at 2
    // again and notifies nobody.
    if (value == before) return;
    onValueChanged.Invoke();
    for (auto& l : valueListeners) l(value);
}

void Dropdown::RefreshShownValue() {
    // The fields are public, so value may lie outside the options; the caption is then emptied
    // instead of reading past the end.
    const DropdownOption* o = value >= 0 && value < int(options.size()) ? &options[size_t(value)] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : "";
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : AssetRef<Sprite>{};
        // An image without a sprite would draw as a plain coloured rectangle, as the list
        // background below does, so it is switched off.
        i->SetEnabled(i->sprite->get() != nullptr);
    }
}

void Dropdown::Show() {
    if (list_ || options.empty()) return;
    Canvas* canvas = nullptr;
    // The walk doesn't stop at the first canvas found, so the outermost one wins and a nested
    // canvas can't confine the popup.
    for (Object* o = &object(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) canvas = c;
    const RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Engine& engine = Engine::Current();
    Transform& root = canvas->transform();

    // The blocker covers the whole canvas, the list hangs below the dropdown; both are the
    // canvas's last children so they draw and take pointer events above everything else.
    Object* blocker = engine.CreateObject("Dropdown Blocker", &root);
    AddRect(*blocker, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Invisible but needed: pointer hits are found through graphics, so a blocker without one
    // would let clicks through.
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;
    blocker_ = blocker;

    Vec3 corners[4];
    self->GetWorldCorners(corners);
    // Going through world space into the root's local space cancels the canvas scale, so width
    // comes out in canvas units.
    const Vec3 bottomLeft = root.InverseTransformPoint(corners[0]);
    const Vec3 bottomRight = root.InverseTransformPoint(corners[3]);
    const float width = bottomRight.x - bottomLeft.x;
    const float height = itemHeight * float(options.size());
    Object* list = engine.CreateObject("Dropdown List", &root);
    // With bottom corners at x -80 and 80, y -20, and three options of height 40, the list is 160
    // by 120 centred at (0, -80), so its top edge meets y -20.
    AddRect(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {(bottomLeft.x + bottomRight.x) / 2, bottomLeft.y - height / 2},
            {width, height});
    list->AddComponent<Image>()->color = Color{0.95f, 0.95f, 0.95f, 1};
    list_ = list;
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        Object* item = engine.CreateObject("Item " + std::to_string(i) + ": " + options[i].text, &list->transform());
        // Rows hang from the list's top edge and stretch to its width; at height 40 their centres
        // lie at -20, -60, -100.
        AddRect(*item, {0, 1}, {1, 1}, {0, -itemHeight * (float(i) + 0.5f)}, {0, itemHeight});
        auto* bg = item->AddComponent<Image>();
        bg->color = int(i) == value ? Color{0.8f, 0.88f, 1, 1} : Color{1, 1, 1, 1};
        auto* entry = item->AddComponent<DropdownItem>();
        entry->owner = this;
        entry->index = int(i);
        float textLeft = 10;
        if (options[i].image) {
            Object* icon = engine.CreateObject("Item Image", &item->transform());
            // At item height 40 the icon is 32 wide with its centre at 26, so it spans 10 to 42,
            // and the text margin grows to 50.
            AddRect(*icon, {0, 0.5f}, {0, 0.5f}, {10 + itemHeight * 0.4f, 0}, {itemHeight * 0.8f, itemHeight * 0.8f});
            auto* img = icon->AddComponent<Image>();
            img->sprite = options[i].image;
            img->preserveAspect = true;
            img->raycastTarget = false;
            textLeft += itemHeight;
        }
        Object* label = engine.CreateObject("Item Label", &item->transform());
        AddRect(*label, {0, 0}, {1, 1}, {textLeft / 2, 0}, {-textLeft - 10, 0});
        auto* txt = label->AddComponent<Text>();
        txt->text = options[i].text;
        txt->fontSize = itemHeight * 0.5f;
        txt->color = Color{0.1f, 0.1f, 0.1f, 1};
        txt->alignment = TextAnchor::MiddleLeft;
        items_.emplace_back(item);
    }
    // The new objects get their rects now instead of at the next layout pass.
    Canvas::ForceUpdateCanvases();
}

void Dropdown::Hide() {
    // Deactivated at once so it stops taking events; destroyed at the end of the frame.
    for (Object* o : {list_.get(), blocker_.get()})
        if (o) {
            o->SetActive(false);
            Engine::Current().Destroy(o);
        }
    // Resetting at once makes expanded() false and a second Hide harmless, though the objects live
    // on until the frame ends.
    list_.reset();
    blocker_.reset();
    items_.clear();
}

void Dropdown::Start() { RefreshShownValue(); }
// The popup hangs under the canvas, not under this object, so disabling the dropdown wouldn't take
// it away by itself.
void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded())
        Hide();
    else
        Show();
}

}  // namespace eng
