// The UI keeps layout, hit tests and draw lists between frames: every kind of change must show up
// in the next frame, exactly as a layout from scratch would have it, and an unchanged UI must cost
// no recomputation at all.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace eng;

namespace {

// Counts the pointer entering and leaving its object.
class HoverCounter : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    int enters = 0, exits = 0;
    void OnPointerEnter(const PointerEventData&) override { ++enters; }
    void OnPointerExit(const PointerEventData&) override { ++exits; }
};
LL_REFLECT_NAMED(HoverCounter, "TestHoverCounter") { r.Base<Component>(); }

bool SameLists(const std::vector<CanvasDrawList>& a, const std::vector<CanvasDrawList>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const CanvasDrawList &x = a[i], &y = b[i];
        if (x.worldSpace != y.worldSpace || x.sortingOrder != y.sortingOrder || x.indices != y.indices ||
            x.vertices.size() != y.vertices.size() || x.commands.size() != y.commands.size())
            return false;
        for (size_t v = 0; v < x.vertices.size(); ++v)
            if (!(x.vertices[v].position == y.vertices[v].position) || !(x.vertices[v].uv == y.vertices[v].uv) ||
                !(x.vertices[v].color == y.vertices[v].color))
                return false;
        for (size_t c = 0; c < x.commands.size(); ++c)
            if (x.commands[c].texture != y.commands[c].texture ||
                x.commands[c].firstIndex != y.commands[c].firstIndex ||
                x.commands[c].indexCount != y.commands[c].indexCount)
                return false;
    }
    return true;
}

// A panel holding a filled bar and a label with an outline, a second panel elsewhere, a hidden
// cover over the bar, and a second canvas below the first with an image over the bar too.
class UiChanges : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = Element("Panel", canvasObject, {0, 200}, {400, 300});
        other = Element("Other", canvasObject, {0, -400}, {200, 200});
        bar = ImageAt("Bar", panel, {0, 0}, {200, 60});
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0.5f;
        hover = bar->object().AddComponent<HoverCounter>();
        label = Element("Label", panel, {0, -100}, {300, 50})->AddComponent<Text>();
        label->text = "Wood 12";
        label->object().AddComponent<Outline>();
        cover = ImageAt("Cover", canvasObject, {0, 200}, {500, 500});
        cover->object().SetActive(false);
        Object* lower = MakeCanvas("Lower", -1);
        below = ImageAt("Below", lower, {0, 200}, {500, 500});
        // The pointer rests on the bar, 80 px right of its centre (screen centre is 360, 640).
        engine.input().Push({InputEvent::Kind::PointerMove, Key::None, {440, 840}});
        Frame();
        Frame();
    }
    void Frame() {
        engine.Step(1.0f / 60);
        RenderWorld& world = engine.GetSystem<RenderWorld>();
        ASSERT_TRUE(world.buildCanvases);
        world.buildCanvases();
    }
    EventSystem& ui() { return engine.GetSystem<EventSystem>(); }
    const std::vector<CanvasDrawList>& lists() { return engine.GetSystem<RenderWorld>().canvasLists; }
    // The lists a layout from scratch gives now; the kept ones are left as they were.
    std::vector<CanvasDrawList> FromScratch() {
        const std::vector<CanvasDrawList> kept = lists();
        ui().DiscardCaches();
        engine.GetSystem<RenderWorld>().buildCanvases();
        std::vector<CanvasDrawList> fresh = lists();
        engine.GetSystem<RenderWorld>().canvasLists = kept;
        return fresh;
    }

public:
    using UiFixture::engine;
    Object *panel = nullptr, *other = nullptr;
    Image *bar = nullptr, *cover = nullptr, *below = nullptr;
    Text* label = nullptr;
    HoverCounter* hover = nullptr;
};

TEST_F(UiChanges, NothingIsRecomputedWhileNothingChanges) {
    ASSERT_EQ(hover->enters, 1);
    const UIStats before = ui().stats();
    const std::vector<CanvasDrawList> drawn = lists();
    for (int i = 0; i < 10; ++i) Frame();
    const UIStats after = ui().stats();
    EXPECT_EQ(after.structureBuilds, before.structureBuilds);
    EXPECT_EQ(after.layouts, before.layouts);
    EXPECT_EQ(after.pointerHitTests, before.pointerHitTests);
    EXPECT_EQ(after.graphicBuilds, before.graphicBuilds);
    EXPECT_EQ(after.canvasListBuilds, before.canvasListBuilds);
    EXPECT_EQ(after.elementChecks, before.elementChecks);  // not even looked at
    EXPECT_TRUE(SameLists(lists(), drawn));
    EXPECT_TRUE(SameLists(lists(), FromScratch()));
    EXPECT_EQ(hover->enters, 1);
    EXPECT_EQ(hover->exits, 0);
}

struct Change {
    const char* what;
    std::function<void(UiChanges&)> apply;
    int exits;            // pointer exits the bar then sees (none when the bar itself went inactive)
    int graphicsRebuilt;  // only what changed is rebuilt
    bool hitTested;       // whether the change can move a hit (a colour cannot)
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class UiChangeCases : public UiChanges, public ::testing::WithParamInterface<Change> {};

TEST_P(UiChangeCases, ShowsUpInTheNextFrameAsAFreshLayoutWouldHaveIt) {
    const Change& c = GetParam();
    const std::vector<CanvasDrawList> drawnBefore = lists();
    const UIStats before = ui().stats();

    c.apply(*this);
    Frame();

    const UIStats after = ui().stats();
    EXPECT_FALSE(SameLists(lists(), drawnBefore)) << "the draw list did not change";
    EXPECT_TRUE(SameLists(lists(), FromScratch())) << "the kept draw list differs from a fresh one";
    EXPECT_EQ(after.pointerHitTests, before.pointerHitTests + (c.hitTested ? 1 : 0));
    EXPECT_EQ(hover->exits, c.exits);
    EXPECT_GT(after.canvasListBuilds, before.canvasListBuilds);
    EXPECT_EQ(after.graphicBuilds - before.graphicBuilds, uint64_t(c.graphicsRebuilt));

    // Settled again: the following frames recompute nothing.
    Frame();
    const UIStats settled = ui().stats();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ui().stats().layouts, settled.layouts);
    EXPECT_EQ(ui().stats().pointerHitTests, settled.pointerHitTests);
    EXPECT_EQ(ui().stats().graphicBuilds, settled.graphicBuilds);
    EXPECT_EQ(ui().stats().canvasListBuilds, settled.canvasListBuilds);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UiChangeCases,
    ::testing::Values(
        Change{"RectSize",
               [](UiChanges& t) {
                   t.bar->rectTransform()->sizeDelta = {20, 20};
               },
               1, 1, true},
        Change{"ParentMoves",
               [](UiChanges& t) { t.panel->GetComponent<RectTransform>()->anchoredPosition.edit().x += 300; }, 1, 2,
               true},
        Change{"ParentResizesAStretchedChild",
               [](UiChanges& t) {
                   t.bar->rectTransform()->StretchToParent();
                   t.panel->GetComponent<RectTransform>()->sizeDelta = {10, 10};
               },
               1, 1, true},
        Change{"TransformScaledByCode",
               [](UiChanges& t) {
                   t.bar->transform().SetLocalScale({0.05f, 0.05f, 1});
               },
               1, 1, true},
        Change{"Text", [](UiChanges& t) { t.label->text = "Wood 13"; }, 0, 1, false},
        Change{"Fill", [](UiChanges& t) { t.bar->fillAmount = 0.75f; }, 0, 1, false},
        Change{"Colour",
               [](UiChanges& t) {
                   t.bar->color = Color{1, 0, 0, 1};
               },
               0, 1, false},
        Change{"OutlineColour",
               [](UiChanges& t) {
                   t.label->GetComponent<Outline>()->effectColor = Color{0, 0, 1, 1};
               },
               0, 1, false},
        Change{"FadedOut", [](UiChanges& t) { t.bar->color.edit().a = 0; }, 0, 0, false},
        Change{"ScreenResized",
               [](UiChanges& t) {
                   t.engine.screenWidth = 1080;
                   t.engine.screenHeight = 1920;
               },
               1, 3, true},
        Change{"CoverShown", [](UiChanges& t) { t.cover->object().SetActive(true); }, 1, 1, true},
        Change{"BarHidden", [](UiChanges& t) { t.bar->object().SetActive(false); }, 0, 0, true},
        Change{"BarDisabled", [](UiChanges& t) { t.bar->SetEnabled(false); }, 1, 0, true},
        Change{"Reparented", [](UiChanges& t) { t.bar->transform().SetParent(&t.other->transform(), false); }, 1, 1,
               true},
        Change{"DrawnFirst", [](UiChanges& t) { t.label->transform().SetAsFirstSibling(); }, 0, 0, true},
        Change{"LowerCanvasSortsAbove", [](UiChanges& t) { t.below->canvas()->sortingOrder = 5; }, 1, 0, true}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

// Kept lists hold raw element pointers: whatever is destroyed must drop out before anything reads
// them again (the sanitizer build catches a read of a freed element).
TEST_F(UiChanges, DestroyedElementsDropOutOfEveryKeptList) {
    const std::vector<CanvasDrawList> before = lists();
    engine.Destroy(panel);
    engine.Destroy(below);
    Frame();  // destruction happens at the end of this frame
    ui().DiscardCaches();
    Frame();
    // Both canvases are left with nothing to draw (the cover is still hidden).
    ASSERT_EQ(lists().size(), 2u);
    ASSERT_FALSE(before.at(0).vertices.empty());
    ASSERT_FALSE(before.at(1).vertices.empty());
    EXPECT_TRUE(lists().at(0).vertices.empty());
    EXPECT_TRUE(lists().at(1).vertices.empty());
    EXPECT_TRUE(SameLists(lists(), FromScratch()));
    EXPECT_EQ(ui().TopmostAt({440, 840}), nullptr);
}

// A settled canvas looks at no element; a move by code must still show up, the second move of the
// same element as much as the first, and so must a part of a field written on its own.
TEST_F(UiChanges, EveryMoveByCodeOfASettledCanvasShowsUp) {
    // A panel with graphics under it, and an empty element with none.
    Object* empty = Element("Empty", canvasObject, {0, 0}, {50, 50});
    Frame();
    for (int move = 1; move <= 3; ++move) {
        for (Object* o : {panel, empty})
            o->transform().SetLocalPosition(o->transform().localPosition() + Vec3{10, 0, 0});
        Frame();
        EXPECT_TRUE(SameLists(lists(), FromScratch())) << "move " << move;
        EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition->x, 10.0f * float(move));
        EXPECT_EQ(empty->GetComponent<RectTransform>()->anchoredPosition->x, 10.0f * float(move));
        Frame();  // settles
    }
    for (int step = 1; step <= 2; ++step) {
        bar->transform().SetLocalScale({1.0f - 0.2f * float(step), 1, 1});
        Frame();
        EXPECT_TRUE(SameLists(lists(), FromScratch())) << "scale " << step;
    }
    bar->rectTransform()->sizeDelta.edit().y = 90;
    Frame();
    EXPECT_EQ(bar->rectTransform()->rect().height, 90);
    EXPECT_TRUE(SameLists(lists(), FromScratch()));
}

TEST_F(UiChanges, RaycastFlagChangeIsSeenByTheNextHitTest) {
    const uint64_t tests = ui().stats().pointerHitTests;
    bar->raycastTarget = false;
    Frame();
    EXPECT_EQ(ui().stats().pointerHitTests, tests + 1);
    EXPECT_EQ(hover->exits, 1);
    bar->raycastTarget = true;
    Frame();
    EXPECT_EQ(hover->enters, 2);
}

TEST_F(UiChanges, LayoutFollowsTheParentAndOnlyWhatMoved) {
    auto* fill = Element("Fill", &bar->object(), {0, 0}, {0, 0})->GetComponent<RectTransform>();
    fill->StretchToParent();
    Frame();
    const uint64_t layouts = ui().stats().layouts;
    bar->rectTransform()->sizeDelta = {300, 80};
    Frame();
    EXPECT_EQ(fill->rect().width, 300);
    EXPECT_EQ(fill->rect().height, 80);
    EXPECT_EQ(ui().stats().layouts, layouts + 2);  // the bar and its child; nothing else moved

    // Moved into a bigger parent, the stretched child takes that parent's size.
    fill->transform().SetParent(&panel->transform(), false);
    Frame();
    EXPECT_EQ(fill->rect().width, 400);
    EXPECT_EQ(fill->rect().height, 300);
}

TEST_F(UiChanges, CanvasOfAGraphicFollowsReparentingAtOnce) {
    Object* lower = below->canvas() ? &below->canvas()->object() : nullptr;
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(bar->canvas(), canvasObject->GetComponent<Canvas>());
    bar->transform().SetParent(&lower->transform());
    EXPECT_EQ(bar->canvas(), lower->GetComponent<Canvas>());
    bar->transform().SetParent(nullptr);
    EXPECT_EQ(bar->canvas(), nullptr);
    // A canvas added above turns up too.
    Object* holder = engine.CreateObject("Holder");
    bar->transform().SetParent(&holder->transform());
    holder->AddComponent<Canvas>();
    EXPECT_EQ(bar->canvas(), holder->GetComponent<Canvas>());
}

}  // namespace
