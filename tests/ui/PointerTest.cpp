/*
 * Feeds pointer input through the engine and checks which UI objects receive the down, up and
 * click events. Recorder components append to one log per test, so a single comparison covers both
 * the receivers and their order across objects. Most tests build overlapping elements and tap
 * where they meet, so sibling order, canvas order or targeting flags decide the outcome. The last
 * one takes a dropdown through opening, choosing and dismissing.
 */
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace eng;

namespace {

// Records which events reached its object, in order.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Not owned, and must be set before the first event arrives, because the handlers write
    // straight through it.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(object().name + ":down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(object().name + ":up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(object().name + ":click"); }
};
LL_REFLECT_NAMED(Recorder, "TestPointerRecorder") { r.Base<Component>(); }

class Pointer : public UiFixture {
protected:
    // The Image makes the object something the pointer can hit, and the Recorder on the same
    // object handles the event. Callers reach the object itself through the returned component.
    Recorder* Button(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Image* img = ImageAt(name, parent, pos, size);
        auto* r = img->object().AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Destroyed before the engine, which lives in the base class, so no handler may write to it
    // during engine teardown.
    std::vector<std::string> log;
};

// Screen centre is (360, 640); elements are placed relative to it.
TEST_F(Pointer, TapReachesTheTopmostOfOverlappingButtons) {
    Button("Below", canvasObject, {0, 0}, {200, 200});
    Button("Above", canvasObject, {50, 0}, {200, 200});  // later sibling: drawn on top
    Tap({360 + 100, 640});                               // in both
    // x = 270 is inside Below, which spans 260 to 460, but left of Above, which starts at 360 + 50
    // - 100 = 310.
    Tap({360 - 90, 640});                                // only in Below
    EXPECT_EQ(log, (std::vector<std::string>{"Above:down", "Above:up", "Above:click", "Below:down", "Below:up",
                                             "Below:click"}));
}

TEST_F(Pointer, FullScreenImageBlocksWhatLiesBelowUntilItStopsTargeting) {
    Button("Play", canvasObject, {0, 0}, {200, 100});
    Image* fade = ImageAt("Fade", canvasObject, {0, 0}, {0, 0});
    auto* rt = fade->GetComponent<RectTransform>();
    // With the anchors stretched to the parent's corners, the zero size means no margins, so the
    // image covers the whole canvas.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    fade->color = Color::clear();  // invisible, still blocking
    Tap({360, 640});
    EXPECT_TRUE(log.empty());
    fade->raycastTarget = false;
    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"Play:down", "Play:up", "Play:click"}));
}

TEST_F(Pointer, HigherSortingOrderCanvasWinsOverLaterSiblings) {
    Object* top = MakeCanvas("Popup", 10);
    Button("PopupButton", top, {0, 0}, {100, 100});
    Button("SceneButton", canvasObject, {0, 0}, {100, 100});  // created later, lower canvas
    Tap({360, 640});
    EXPECT_EQ(log.front(), "PopupButton:down");
}

TEST_F(Pointer, EventsBubbleToTheParentHandlerAndSkipNonTargets) {
    Recorder* parent = Button("Card", canvasObject, {0, 0}, {300, 300});
    // Face is hit but has no handler of its own, so the events must climb to Card to be logged.
    Image* face = ImageAt("Face", &parent->object(), {0, 0}, {100, 100});
    Object* label = Element("Label", &parent->object(), {0, 0}, {300, 300});
    label->AddComponent<Text>()->text = "over everything";  // labels do not take events
    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"Card:down", "Card:up", "Card:click"}));
    (void)face;
}

TEST_F(Pointer, ReleaseElsewhereSendsUpButNoClick) {
    Button("A", canvasObject, {-150, 0}, {100, 100});
    Button("B", canvasObject, {150, 0}, {100, 100});
    engine.input().Push({InputEvent::Kind::PointerDown, Key::None, {360 - 150, 640}});
    // Stepping here lets A take the press before the pointer moves away.
    engine.Step(1.0f / 60);
    engine.input().Push({InputEvent::Kind::PointerMove, Key::None, {360 + 150, 640}});
    engine.input().Push({InputEvent::Kind::PointerUp, Key::None, {360 + 150, 640}});
    // The up goes to A, which took the press, not to B under the pointer. No click follows because
    // press and release fell on different objects.
    engine.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));
}

TEST_F(Pointer, InactiveAndDisabledElementsTakeNoEvents) {
    Recorder* hidden = Button("Hidden", canvasObject, {0, 0}, {100, 100});
    Button("Back", canvasObject, {0, 0}, {400, 400});
    Recorder* off = Button("Off", canvasObject, {0, 0}, {100, 100});
    hidden->object().SetActive(false);
    // Off is the last sibling, so it would win the tap if its image still counted. Its Recorder
    // stays enabled; disabling the image alone takes it out of targeting.
    off->object().GetComponent<Image>()->SetEnabled(false);
    Tap({360, 640});
    EXPECT_EQ(log.front(), "Back:down");
}

TEST_F(Pointer, DropdownOpensAndChoosingAnOptionSetsTheValue) {
    Object* d = Element("Dropdown", canvasObject, {0, 200}, {300, 60});
    d->AddComponent<Image>();
    Object* caption = Element("Label", d, {0, 0}, {300, 60});
    auto* captionText = caption->AddComponent<Text>();
    auto* dropdown = d->AddComponent<Dropdown>();
    dropdown->captionText = captionText;
    // A known height lets the test compute where to tap. The dropdown's bottom edge is at 840 - 30
    // = 810, so the third item spans 730 down to 690, with its centre at 710.
    dropdown->itemHeight = 40;
    dropdown->AddOptions(std::vector<std::string>{"Money", "Wood", "Stone"});
    // Not a valid option index, so it also reveals a listener that was never called.
    int changed = -1;
    dropdown->valueListeners.push_back([&](int v) { changed = v; });
    engine.Step(1.0f / 60);
    EXPECT_EQ(captionText->text, "Money");

    Tap({360, 640 + 200});
    ASSERT_TRUE(dropdown->expanded());
    ASSERT_EQ(dropdown->items().size(), 3u);
    // The list hangs below the dropdown: item 2 is centred 2.5 item heights under its bottom edge.
    Tap({360, 640 + 200 - 30 - 40 * 2.5f});
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(captionText->text, "Stone");

    // A tap outside an open list closes it without a choice.
    Tap({360, 640 + 200});
    ASSERT_TRUE(dropdown->expanded());
    Tap({50, 50});
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value, 2);
}

}  // namespace
