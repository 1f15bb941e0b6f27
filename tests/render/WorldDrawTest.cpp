// Draws world-space labels, fog, shadows and the screen's edges through the real window and
// OpenGL renderer (on a private Xvfb display when there is no screen) and checks the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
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

// A label standing in the world at pos, facing a camera that looks along +z: 2 x 1 units times size.
Text* WorldLabel(Engine& e, const char* name, Vec3 pos, const std::string& text, Color color, float size = 1) {
    Object* root = e.CreateObject(name);
    root->transform().SetPosition(pos);
    root->transform().SetLocalScale({0.01f * size, 0.01f * size, 0.01f * size});
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    Object* o = e.CreateObject("Value", &root->transform());
    auto* trt = o->AddComponent<RectTransform>();
    trt->anchorMin = {0, 0};
    trt->anchorMax = {1, 1};
    trt->sizeDelta = {0, 0};
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = 90;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

Camera* LookingAlongZ(Engine& e) {
    Object* o = e.CreateObject("Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition({0, 0, -5});
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    return cam;
}

// The stage the shadow tests share: a white ground, a camera looking down on it from behind, and a
// sun shining down towards +x with full-strength shadows.
Camera* SunOverGround(Engine& engine) {
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Object* camObj = engine.CreateObject("Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition({0, 10, -8});
    camObj->transform().SetEulerAngles({50, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    Object* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles({60, 90, 0});  // down and towards +x
    sun->AddComponent<Light>()->shadowStrength = 1;
    engine.CreateObject("Lighting")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Shape(engine, "Ground", Mesh::Plane(), {0, 0, 10}, Color::white())->transform().SetLocalScale({5, 1, 5});
    return cam;
}

struct ScreenBox {
    int x0, y0, x1, y1;
};

// The pixels a world rect of half-size (hx, hy) at centre covers, a little inside its edges.
ScreenBox BoxOf(const Camera& cam, Vec3 centre, float hx, float hy) {
    const Vec3 a = cam.WorldToScreenPoint(centre - Vec3{hx, hy, 0}),
               b = cam.WorldToScreenPoint(centre + Vec3{hx, hy, 0});
    return {int(std::min(a.x, b.x)) + 2, int(std::min(a.y, b.y)) + 2, int(std::max(a.x, b.x)) - 2,
            int(std::max(a.y, b.y)) - 2};
}

class WorldDraw : public WindowTest {
protected:
    // Darkest pixel (r + g + b) in the box.
    static int Darkest(const Texture& t, ScreenBox b) {
        int best = 3 * 255;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                const Color32 c = t.GetPixel(x, y);
                best = std::min(best, c.r + c.g + c.b);
            }
        return best;
    }
};

// A dark label on a yellow block stays dark whatever was drawn before it: an additive particle
// effect elsewhere on screen (coin sparkles) must not leave its blending to the labels.
TEST_F(WorldDraw, LabelsKeepTheirColourAfterAdditiveParticles) {
    Engine engine;
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Camera* cam = LookingAlongZ(engine);
    Object* block = Shape(engine, "Block", Mesh::Cube(), {0, 0, 1}, Color{1, 0.85f, 0.1f, 1}, false);
    block->transform().SetLocalScale({3, 2, 1});
    WorldLabel(engine, "Label", {0, 0, 0.45f}, "88", Color{0.36f, 0.16f, 0.04f, 1});

    Object* sparkle = engine.CreateObject("Sparkle");
    sparkle->transform().SetPosition({0, 3, 0});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}};
    ps->startSpeed = {0, 0};
    ps->startLifetime = {100, 100};
    ps->startSize = {0.3f, 0.3f};
    auto additive = std::make_shared<Material>();
    additive->blendMode = BlendMode::Additive;
    ps->material.asset = additive;

    auto shot = Frames(engine, 3);
    ASSERT_TRUE(shot);
    ASSERT_GT(ps->particleCount(), 0);
    const ScreenBox label = BoxOf(*cam, {0, 0, 0.45f}, 0.9f, 0.4f);
    // Yellow around the glyphs, dark brown in them (added onto yellow they would be pale yellow).
    const Color32 edge = shot->GetPixel(label.x0, label.y0);
    EXPECT_GT(edge.r, 200);
    EXPECT_GT(edge.g, 170);
    EXPECT_LT(Darkest(*shot, label), 250);
}

// Labels far down the road fade into the fog like the meshes there; the screen's UI is drawn
// over every world label, near or far.
TEST_F(WorldDraw, FarLabelsFadeIntoTheFogAndTheScreenUiStaysOnTop) {
    Engine engine;
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Camera* cam = LookingAlongZ(engine);
    const Color fog{0.5f, 0.6f, 0.7f, 1};
    cam->backgroundColor = fog;
    auto* settings = engine.CreateObject("Lighting")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = fog;
    settings->fogStartDistance = 5;
    settings->fogEndDistance = 15;
    // Far beyond the fog's end, big enough to cover many pixels there; a near one under a HUD bar.
    WorldLabel(engine, "Far", {0, 2, 35}, "-2", Color::black(), 3);
    WorldLabel(engine, "Near", {0, -1.5f, 0}, "-2", Color::black());
    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Object* bar = engine.CreateObject("Bar", &canvas->transform());
    auto* brt = bar->AddComponent<RectTransform>();
    const Vec3 nearAt = cam->WorldToScreenPoint({0, -1.5f, 0});
    brt->anchorMin = brt->anchorMax = {0, 0};
    brt->anchoredPosition = {nearAt.x, nearAt.y};
    brt->sizeDelta = {220, 120};
    bar->AddComponent<Image>()->color = Color::white();

    auto shot = Frames(engine, 3);
    ASSERT_TRUE(shot);
    const ScreenBox far = BoxOf(*cam, {0, 2, 35}, 3, 1.5f);
    ASSERT_GT(far.x1 - far.x0, 10);
    for (int y = far.y0; y <= far.y1; ++y)
        for (int x = far.x0; x <= far.x1; ++x) {
            const Color32 c = shot->GetPixel(x, y);
            ASSERT_NEAR(c.r, 128, 6) << "at " << x << "," << y;
            ASSERT_NEAR(c.g, 153, 6) << "at " << x << "," << y;
            ASSERT_NEAR(c.b, 179, 6) << "at " << x << "," << y;
        }
    const ScreenBox nearBox = BoxOf(*cam, {0, -1.5f, 0}, 0.9f, 0.4f);
    EXPECT_EQ(Darkest(*shot, nearBox), 3 * 255);
}

// The shadow map follows what the camera sees: a box anywhere in the view, at its edges and
// corners as in the middle, throws its shadow on the ground beside it, and so does a caster out
// of sight whose shadow falls into the view, for a camera looking steeply down at the road and one
// looking along it.
TEST_F(WorldDraw, ShadowsFallEverywhereInTheView) {
    struct Case {
        const char* name;
        Vec3 position;
        float pitch;
    };
    const Case cases[] = {{"run camera, steeply down", {0, 14, -8}, 60},
                          {"menu camera, along the road", {0, 4, -8}, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.screenWidth = kW;
        engine.screenHeight = kH;
        Object* camObj = engine.CreateObject("Camera");
        camObj->tag = "MainCamera";
        camObj->transform().SetPosition(c.position);
        camObj->transform().SetEulerAngles({c.pitch, 0, 0});
        auto* cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        Object* sun = engine.CreateObject("Sun");
        sun->transform().SetEulerAngles({60, 90, 0});  // down and towards +x
        auto* light = sun->AddComponent<Light>();
        light->shadowStrength = 1;
        engine.CreateObject("Lighting")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
        Shape(engine, "Ground", Mesh::Plane(), {0, 0, 20}, Color::white())->transform().SetLocalScale({10, 1, 10});
        // Boxes where the screen's corners, edges and middle meet the ground (within the shadow distance).
        const Vec2 spots[] = {{0.15f, 0.08f}, {0.85f, 0.08f}, {0.5f, 0.5f}, {0.15f, 0.8f}, {0.8f, 0.8f}};
        std::vector<Vec3> boxes;
        for (Vec2 s : spots) {
            const Ray ray = cam->ScreenPointToRay({s.x * kW, s.y * kH});
            ASSERT_LT(ray.direction.y, 0);
            Vec3 p = ray.GetPoint(-ray.origin.y / ray.direction.y);
            if ((p - c.position).Magnitude() > light->shadowDistance) continue;
            p.y = 0.5f;
            boxes.push_back(p);
            Shape(engine, "Box", Mesh::Cube(), p, Color::red());
        }
        ASSERT_GE(boxes.size(), 3u);
        // A slab in the air out of sight to the left, sunwards: its shadow falls inside the view.
        const Ray edgeRay = cam->ScreenPointToRay({0.04f * kW, 0.5f * kH});
        const Vec3 edge = edgeRay.GetPoint(-edgeRay.origin.y / edgeRay.direction.y);
        const float height = 6, reach = height / std::tan(60 * 3.14159265f / 180);
        const Vec3 slab{edge.x - reach, height, edge.z};
        Shape(engine, "Slab", Mesh::Cube(), slab, Color::red())->transform().SetLocalScale({1, 0.3f, 1});
        ASSERT_LT(cam->WorldToScreenPoint(slab + Vec3{0.5f, 0, 0}).x, 0) << "the slab must be out of sight";
        auto shot = Frames(engine, 2);
        ASSERT_TRUE(shot);
        {
            SCOPED_TRACE("slab out of sight");
            const Vec3 shade = cam->WorldToScreenPoint({edge.x + 0.1f, 0, edge.z});
            const Vec3 open = cam->WorldToScreenPoint({edge.x + 1.5f, 0, edge.z});
            const Color32 s = shot->GetPixel(int(shade.x), int(shade.y));
            const Color32 o = shot->GetPixel(int(open.x), int(open.y));
            EXPECT_GT(o.g, 120);
            EXPECT_LT(s.g + 60, o.g);
        }
        for (const Vec3& b : boxes) {
            SCOPED_TRACE("box at " + std::to_string(b.x) + ", " + std::to_string(b.z));
            const Vec3 shade = cam->WorldToScreenPoint({b.x + 0.75f, 0, b.z - 0.3f});
            const Vec3 open = cam->WorldToScreenPoint({b.x - 1.2f, 0, b.z - 0.3f});
            if (shade.x < 0 || shade.x >= kW || shade.y < 0 || shade.y >= kH || open.x < 0 || open.y < 0) continue;
            const Color32 s = shot->GetPixel(int(shade.x), int(shade.y));
            const Color32 o = shot->GetPixel(int(open.x), int(open.y));
            EXPECT_GT(o.g, 120);
            EXPECT_LT(s.g + 60, o.g);
        }
    }
}

// Culling keeps everything that shows: boxes cut by the screen's edges (their centres just
// outside) are still drawn on the part of them inside.
TEST_F(WorldDraw, ObjectsCutByTheScreensEdgesAreDrawn) {
    Engine engine;
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    Camera* cam = LookingAlongZ(engine);
    // At 10 units the view is about 11.5 units high and 6.5 wide.
    const Vec3 edges[] = {{3.6f, 0, 10}, {-3.6f, 0, 10}, {0, 6.1f, 10}, {0, -6.1f, 10}};
    for (const Vec3& p : edges)
        Shape(engine, "Edge", Mesh::Cube(), p, Color::green(), false)->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    auto shot = Frames(engine, 2);
    ASSERT_TRUE(shot);
    for (const Vec3& p : edges) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        const int x = std::clamp(int(s.x), 1, kW - 2), y = std::clamp(int(s.y), 1, kH - 2);
        EXPECT_EQ(shot->GetPixel(x, y).g, 255) << "box at " << p.x << ", " << p.y;
    }
}

}  // namespace

// Casters that stand still are drawn into their shadow map once, not every frame; one that starts
// to move takes its shadow along at once and leaves none behind, and one that stops keeps it.
TEST_F(WorldDraw, ShadowsFollowACasterThatStartsAndStopsMoving) {
    Engine engine;
    Camera* cam = SunOverGround(engine);
    Object* box = Shape(engine, "Box", Mesh::Cube(), {-2, 0.5f, 2}, Color::red());
    Object* post = Shape(engine, "Post", Mesh::Cube(), {2, 0.5f, 6}, Color::red());
    const auto shaded = [&](const Texture& shot, Vec3 at) {
        const Vec3 s = cam->WorldToScreenPoint({at.x + 0.75f, 0, at.z - 0.3f});
        const Vec3 o = cam->WorldToScreenPoint({at.x - 1.2f, 0, at.z - 0.3f});
        return shot.GetPixel(int(s.x), int(s.y)).g + 60 < shot.GetPixel(int(o.x), int(o.y)).g;
    };
    const RenderWorld& world = engine.GetSystem<RenderWorld>();

    auto shot = Frames(engine, 40);  // everything has settled
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shaded(*shot, {-2, 0, 2}));
    EXPECT_TRUE(shaded(*shot, {2, 0, 6}));
    EXPECT_EQ(world.stats.shadowMapsDrawn, 0) << "nothing moved: the shadow maps are kept";

    box->transform().SetPosition({0, 0.5f, 4});
    shot = Frames(engine, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shaded(*shot, {0, 0, 4}));
    EXPECT_FALSE(shaded(*shot, {-2, 0, 2})) << "no shadow left where the box stood";
    EXPECT_TRUE(shaded(*shot, {2, 0, 6}));

    shot = Frames(engine, 40);  // settled again at its new place
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shaded(*shot, {0, 0, 4}));
    EXPECT_FALSE(shaded(*shot, {-2, 0, 2}));
    EXPECT_TRUE(shaded(*shot, {2, 0, 6}));

    // A still caster that turns see-through (fading out) stops casting without moving.
    post->GetComponent<MeshRenderer>()->sharedMaterial()->blendMode = BlendMode::Transparent;
    shot = Frames(engine, 1);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shaded(*shot, {2, 0, 6}));
    EXPECT_TRUE(shaded(*shot, {0, 0, 4}));
}

// Things settle a few at a time while the character keeps running: one that settles waits with the
// movers until enough have (or nothing else moves) before the kept map is drawn again for it, and
// its shadow stays under it all the while.
TEST_F(WorldDraw, ShadowsStayWithACasterThatSettlesWhileAnotherMoves) {
    Engine engine;
    Camera* cam = SunOverGround(engine);
    Shape(engine, "Box", Mesh::Cube(), {-2, 0.5f, 2}, Color::red());
    Object* runner = Shape(engine, "Runner", Mesh::Cube(), {2, 0.5f, 6}, Color::red());
    const auto shaded = [&](const Texture& shot, Vec3 at) {
        const Vec3 s = cam->WorldToScreenPoint({at.x + 0.75f, 0, at.z - 0.3f});
        const Vec3 o = cam->WorldToScreenPoint({at.x - 1.2f, 0, at.z - 0.3f});
        return shot.GetPixel(int(s.x), int(s.y)).g + 60 < shot.GetPixel(int(o.x), int(o.y)).g;
    };
    const RenderWorld& world = engine.GetSystem<RenderWorld>();
    // Steps frames with the runner creeping along z; how many of them drew both shadow maps.
    const auto run = [&](int frames, float step) {
        int both = 0;
        for (int i = 0; i < frames; ++i) {
            runner->transform().SetPosition(runner->transform().position() + Vec3{0, 0, step});
            window->PumpEvents(engine.input());
            engine.Step(1.0f / 60);
            window->Present(engine);
            both += world.stats.shadowMapsDrawn == 2 ? 1 : 0;
        }
        return both;
    };

    run(1, 0.002f);  // the first frame draws both
    EXPECT_EQ(run(44, 0.002f), 0) << "the ground and the box settled: not worth the kept map while the runner runs";
    auto shot = Frames(engine, 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shaded(*shot, {-2, 0, 2})) << "the settled box keeps its shadow";
    EXPECT_TRUE(shaded(*shot, runner->transform().position()));

    EXPECT_EQ(run(40, 0), 1) << "once the runner stops too, everything goes into the kept map once";
    EXPECT_EQ(world.stats.shadowMapsDrawn, 0);
    shot = Frames(engine, 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shaded(*shot, {-2, 0, 2}));
    EXPECT_TRUE(shaded(*shot, runner->transform().position()));
}

// Spheres cast through a coarser proxy: the shadow covers the same ground as the full sphere's.
TEST_F(WorldDraw, ASphereCastsTheShadowOfItsOutline) {
    const auto shadowSamples = [&](std::shared_ptr<Mesh> sphere) {
        Engine engine;
        Camera* cam = SunOverGround(engine);
        Shape(engine, "Crown", std::move(sphere), {-1, 2, 4}, Color::red())->transform().SetLocalScale({3, 3, 3});
        auto shot = Frames(engine, 2);
        if (!shot) return -1;
        // Ground points right of the crown (where its shadow falls, away from the sun), shaded or not.
        const int lit = shot->GetPixel(int(cam->WorldToScreenPoint({-4, 0, 0}).x),
                                       int(cam->WorldToScreenPoint({-4, 0, 0}).y)).g;
        int shaded = 0;
        for (float z = 1; z <= 7; z += 0.1f)
            for (float x = 0.6f; x <= 5; x += 0.1f) {
                const Vec3 p = cam->WorldToScreenPoint({x, 0, z});
                if (shot->GetPixel(int(p.x), int(p.y)).g + 60 < lit) ++shaded;
            }
        return shaded;
    };
    auto full = Mesh::Sphere();
    ASSERT_TRUE(full->shadowProxy);
    EXPECT_LT(full->shadowProxy->triangleCount() * 3, full->triangleCount());
    const int withProxy = shadowSamples(full);
    auto exact = Mesh::Sphere();
    exact->shadowProxy = nullptr;
    const int withoutProxy = shadowSamples(exact);
    ASSERT_GT(withoutProxy, 150) << "the full sphere's shadow is on the ground";
    EXPECT_NEAR(withProxy, withoutProxy, withoutProxy * 0.05) << withProxy << " against " << withoutProxy;
}

// A moving caster shades whatever its shadow falls on, not only the ground: tables standing apart
// under it (each their own draw, one of them sharing its mesh with a table far away), while
// the part of a table beside its shadow stays lit. Checked while it moves and once it has settled.
TEST_F(WorldDraw, AMoverShadesEveryReceiverUnderIt) {
    struct Case {
        const char* name;
        Vec3 table;  // its top 1.1 high; the mover's shadow falls on it about 0.8 towards +x
        bool twin;   // a second table of the same mesh far off to the side
    };
    const Case cases[] = {{"a table alone", {2.5f, 1, 4}, false},
                          {"a table with a far twin", {-1.5f, 1, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Camera* cam = SunOverGround(engine);
        const auto table = [&](Vec3 at) {
            Shape(engine, "Table", Mesh::Cube(), at, Color::white())->transform().SetLocalScale({3, 0.2f, 3});
        };
        table(c.table);
        if (c.twin) table({-30, 1, 40});
        Object* mover = Shape(engine, "Mover", Mesh::Cube(), c.table + Vec3{-1, 1.5f, 0.5f}, Color::red());
        mover->transform().SetLocalScale({1, 0.3f, 1});
        // On the table's top: under the mover's shadow, and on the far side from the sun beside it.
        const auto green = [&](const Texture& shot, Vec3 at) {
            const Vec3 s = cam->WorldToScreenPoint(at);
            return int(shot.GetPixel(int(s.x), int(s.y)).g);
        };
        const Vec3 shade = c.table + Vec3{0, 0.1f, 0.2f}, open = c.table + Vec3{1.2f, 0.1f, -1.2f};
        const auto step = [&](int frames, float dz) {
            for (int i = 0; i < frames; ++i) {
                mover->transform().SetPosition(mover->transform().position() + Vec3{0, 0, dz});
                window->PumpEvents(engine.input());
                engine.Step(1.0f / 60);
                window->Present(engine);
            }
        };
        step(20, 0.001f);
        for (const char* when : {"moving", "settled"}) {
            SCOPED_TRACE(when);
            auto shot = Frames(engine, 0);
            ASSERT_TRUE(shot);
            EXPECT_GT(green(*shot, open), 120);
            EXPECT_LT(green(*shot, shade) + 60, green(*shot, open));
            step(45, 0);
        }
    }
}
