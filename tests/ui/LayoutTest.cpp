#include <cmath>
#include <functional>
#include <string>

#include "tests/ui/UiFixture.h"

using namespace eng;

namespace {

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected canvas scale factor
};

class ScalerLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// Reference 720x1280: a tall phone matched on width scales by width; a tablet matched on height
// scales by height; a half-way match blends the two in log space.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerLayout,
                         ::testing::Values(ScreenCase{1080, 2400, 0, 1.5f}, ScreenCase{1536, 2048, 1, 1.6f},
                                           ScreenCase{1536, 2048, 0, 2.1333333f},
                                           ScreenCase{1080, 2400, 0.5f, std::sqrt(1.5f * 1.875f)},
                                           ScreenCase{720, 1280, 0, 1}));

TEST_P(ScalerLayout, CanvasScalesAndElementsKeepTheirAnchors) {
    const ScreenCase c = GetParam();
    engine.screenWidth = c.width;
    engine.screenHeight = c.height;
    canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;

    // A 200x100 box pinned 20 units in from the top-right corner, and a full-width bar at the bottom.
    Object* box = Element("Box", canvasObject, {-20, -20}, {200, 100});
    auto* rt = box->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    Object* bar = Element("Bar", canvasObject, {0, 0}, {0, 80});
    auto* brt = bar->GetComponent<RectTransform>();
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 0};
    brt->pivot = {0.5f, 0};
    Layout();

    auto* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    const Rect root = canvasObject->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(root.width * c.scale, c.width, 0.01f);
    EXPECT_NEAR(root.height * c.scale, c.height, 0.01f);

    Vec3 corners[4];
    rt->GetWorldCorners(corners);  // screen pixels
    EXPECT_NEAR(corners[2].x, c.width - 20 * c.scale, 0.01f);
    EXPECT_NEAR(corners[2].y, c.height - 20 * c.scale, 0.01f);
    EXPECT_NEAR(corners[0].x, c.width - 220 * c.scale, 0.01f);
    EXPECT_NEAR(corners[0].y, c.height - 120 * c.scale, 0.01f);

    brt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 0.01f);
    EXPECT_NEAR(corners[0].y, 0, 0.01f);
    EXPECT_NEAR(corners[2].x, c.width, 0.01f);
    EXPECT_NEAR(corners[2].y, 80 * c.scale, 0.01f);
}

class RectLayout : public UiFixture {};

TEST_F(RectLayout, NestedStretchFollowsParentWithMargins) {
    Object* panel = Element("Panel", canvasObject, {0, 0}, {400, 300});
    Object* inner = Element("Inner", panel, {0, 0}, {-40, -20});  // 20 and 10 in from each side
    auto* irt = inner->GetComponent<RectTransform>();
    irt->anchorMin = {0, 0};
    irt->anchorMax = {1, 1};
    Layout();
    EXPECT_EQ(irt->rect(), (Rect{-180, -140, 360, 280}));
    Vec3 corners[4];
    irt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 360 - 180, 1e-3f);
    EXPECT_NEAR(corners[0].y, 640 - 140, 1e-3f);
}

TEST_F(RectLayout, MovingTheTransformMovesTheElement) {
    // Code that moves a UI element's transform (flying icons) must not be undone by layout.
    Object* icon = Element("Icon", canvasObject, {10, 10}, {50, 50});
    Layout();
    icon->transform().SetPosition({100, 200, 0});
    Layout();
    EXPECT_NEAR(icon->transform().position().x, 100, 1e-3f);
    EXPECT_NEAR(icon->transform().position().y, 200, 1e-3f);
    EXPECT_EQ(icon->GetComponent<RectTransform>()->anchoredPosition, (Vec2{100 - 360, 200 - 640}));
}

// What code changes late in a frame is laid out by the frame's end, whether or not a window draws
// it: placements read between frames (a driver's tap, a dump) and the next frame's first hooks see
// the same UI headless and windowed.
TEST_F(RectLayout, LateChangesAreLaidOutByTheFrameEndWithoutADraw) {
    struct LateChange : Component {
        std::function<void()> act;
        void LateUpdate() override {
            if (act) act();
            act = nullptr;
        }
    };
    Object* box = Element("Box", canvasObject, {0, 0}, {100, 100});
    Image* button = ImageAt("Button", canvasObject, {0, -300}, {200, 80});
    button->object().SetActive(false);
    auto* late = engine.CreateObject("Late")->AddComponent<LateChange>();
    engine.Step(1.0f / 60);
    struct Case {
        std::string name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"moved", [&] { box->GetComponent<RectTransform>()->anchoredPosition = {100, 50}; },
         [&] {
             Vec3 corners[4];
             box->GetComponent<RectTransform>()->GetWorldCorners(corners);
             EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 460, 1e-3f);
             EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 690, 1e-3f);
         }},
        {"shown", [&] { button->object().SetActive(true); },
         [&] { EXPECT_EQ(engine.GetSystem<EventSystem>().TopmostAt({360, 340}), &button->object()); }},
        {"hidden", [&] { button->object().SetActive(false); },
         [&] { EXPECT_EQ(engine.GetSystem<EventSystem>().TopmostAt({360, 340}), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        late->act = c.act;
        engine.Step(1.0f / 60);  // no draw follows
        c.check();
    }
}

}  // namespace
