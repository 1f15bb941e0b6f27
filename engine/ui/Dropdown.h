#pragma once
// A dropdown: a caption showing the chosen option (text and image) and, when clicked, a list
// of the options above everything else; choosing one sets value and fires onValueChanged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Text;
class Image;

struct DropdownOption {
    std::string text;
    AssetRef<Sprite> image;
};

class Dropdown : public Component, public IPointerClickHandler {
public:
    std::vector<DropdownOption> options;
    int value = 0;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    float itemHeight = 40;
    // Fired after value changes by a choice or by SetValue.
    Event onValueChanged;
    // Code listeners that want the new value.
    std::vector<std::function<void(int)>> valueListeners;

    void ClearOptions();
    void AddOptions(const std::vector<DropdownOption>& more);
    void AddOptions(const std::vector<std::string>& texts);
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool expanded() const { return bool(list_); }
    // The option entry objects while expanded (index = option index).
    const std::vector<Handle<Object>>& items() const { return items_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    Handle<Object> list_, blocker_;
    std::vector<Handle<Object>> items_;
};

}  // namespace eng
