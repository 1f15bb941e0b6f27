// Draws a known scene through the real window and OpenGL renderer (on a private Xvfb display when
// there is no screen) and checks the pixels where a lit object, its shadow, a UI image and a label are.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualDisplay.h"
#include "tests/render/RenderTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

using namespace eng::rendertest;

RectTransform* Ui(Engine& e, const char* name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object* o = e.CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

class Draw : public WindowTest {
protected:
    Color32 Pixel(const Texture& t, Vec3 screen) { return t.GetPixel(int(screen.x), int(screen.y)); }
};

TEST_F(Draw, LitSceneWithShadowImageAndLabel) {
    Engine engine;
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Object* camObj = engine.CreateObject("Camera");
    camObj->transform().SetPosition({0, 6, -6});
    camObj->transform().SetEulerAngles({45, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Object* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles({60, 90, 0});  // down and towards +x
    auto* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    light->shadowDistance = 10;
    engine.CreateObject("Lighting")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Shape(engine, "Ground", Mesh::Plane(), {0, -1, 0}, Color::white());
    Shape(engine, "Box", Mesh::Cube(), {0, 0, 0}, Color::red());

    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Image* blue = Ui(engine, "Blue", canvas, {0, 0}, {50, 50}, {60, 60})->object().AddComponent<Image>();
    blue->color = Color::blue();
    RectTransform* plate = Ui(engine, "Plate", canvas, {0.5f, 1}, {0, -40}, {300, 60});
    plate->object().AddComponent<Image>()->color = Color::black();
    RectTransform* labelRect = Ui(engine, "Label", &plate->object(), {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto* label = labelRect->object().AddComponent<Text>();
    label->text = "HELLO 123";
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleCenter;

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->PumpEvents(engine.input()));
        engine.Step(1.0f / 60);
        window->Present(engine);
    }
    const auto file =
        std::filesystem::temp_directory_path() / ("ll_render_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->Screenshot(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    auto shot = Texture::Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), kW);
    ASSERT_EQ(shot->height(), kH);

    // The box's top face, facing the camera and lit: red.
    const Color32 box = Pixel(*shot, cam->WorldToScreenPoint({0, 0.5f, 0}));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    // Ground beside the box in its shadow (the sun shines towards +x) is darker than open ground.
    const Color32 shadow = Pixel(*shot, cam->WorldToScreenPoint({1.1f, -1, 0}));
    const Color32 open = Pixel(*shot, cam->WorldToScreenPoint({-2.5f, -1, 0}));
    EXPECT_GT(open.g, 150);
    EXPECT_LT(shadow.g + 60, open.g);
    // Background where nothing is drawn stays the camera's clear colour.
    const Color32 sky = Pixel(*shot, {kW / 2.0f, kH * 0.8f, 0});
    EXPECT_LT(sky.r + sky.g + sky.b, 30);
    // The UI image at (50, 50) from the bottom-left corner.
    const Color32 img = Pixel(*shot, {50, 50, 0});
    EXPECT_EQ(img.b, 255);
    EXPECT_LT(img.r, 10);
    // The label: some bright glyph pixels over the black plate, but mostly plate.
    int bright = 0, total = 0;
    for (int y = kH - 40 - 25; y < kH - 40 + 25; ++y)
        for (int x = kW / 2 - 140; x < kW / 2 + 140; ++x, ++total)
            if (shot->GetPixel(x, y).r > 200) ++bright;
    EXPECT_GT(bright, total / 30);
    EXPECT_LT(bright, total / 2);
}

// The UI's draw lists and their GPU copies are kept between frames: a change must reach the
// screen in the next frame, and unchanged frames must keep showing the last state.
TEST_F(Draw, KeptCanvasBuffersShowEachChangeAndHoldBetweenChanges) {
    Engine engine;
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Object* camObj = engine.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Image* square = Ui(engine, "Square", canvas, {0, 0}, {50, 50}, {60, 60})->object().AddComponent<Image>();
    square->color = Color::blue();
    RectTransform* mover = Ui(engine, "Mover", canvas, {0, 0}, {200, 50}, {40, 40});
    mover->object().AddComponent<Image>()->color = Color::green();

    auto shot = Frames(engine, 2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Pixel(*shot, {50, 50, 0}).b, 255);
    EXPECT_EQ(Pixel(*shot, {200, 50, 0}).g, 255);
    const uint64_t revision = engine.GetSystem<RenderWorld>().canvasLists.at(0).revision;
    EXPECT_NE(revision, 0u);

    shot = Frames(engine, 3);  // nothing changed: the same list, drawn from the kept buffers
    ASSERT_TRUE(shot);
    EXPECT_EQ(engine.GetSystem<RenderWorld>().canvasLists.at(0).revision, revision);
    EXPECT_EQ(Pixel(*shot, {50, 50, 0}).b, 255);
    EXPECT_EQ(Pixel(*shot, {200, 50, 0}).g, 255);

    square->color = Color::red();
    mover->anchoredPosition = {200, 300};
    shot = Frames(engine, 1);
    ASSERT_TRUE(shot);
    EXPECT_NE(engine.GetSystem<RenderWorld>().canvasLists.at(0).revision, revision);
    EXPECT_EQ(Pixel(*shot, {50, 50, 0}).r, 255);
    EXPECT_EQ(Pixel(*shot, {50, 50, 0}).b, 0);
    EXPECT_EQ(Pixel(*shot, {200, 50, 0}).g, 0);
    EXPECT_EQ(Pixel(*shot, {200, 300, 0}).g, 255);

    mover->object().SetActive(false);
    shot = Frames(engine, 2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Pixel(*shot, {200, 300, 0}).g, 0);
    EXPECT_EQ(Pixel(*shot, {50, 50, 0}).r, 255);
}

}  // namespace
