// Frame time of a full scene (2,000 mesh renderers with their own materials, 200 UI elements)
// through the engine's renderer, against the same triangles drawn by a bare OpenGL loop
// (one draw call per object, no batching), both on the same display in the same run.
// Starts a private Xvfb when no display is set; skips when none can be had.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "bench/BareGl.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Both the engine scene and the bare loop take their sizes and counts from here, so a change keeps
// the comparison even. 2,000 pieces fill 40 rows of 50, and 200 UI elements fill 20 rows of 10.
constexpr int kW = 720, kH = 1280, kObjects = 2000, kUi = 200;

// Built on the first call and kept until the process exits, so the benchmarks share one display.
// Callers check ok() before opening a window.
VirtualDisplay& Display() {
    static VirtualDisplay d(kW, kH);
    return d;
}

// Object i of the grid: 50 columns on the ground, alternating cubes and cylinders.
Mat4 Placement(int i) {
    // Integer division picks the row. Object 123 is column 23, row 2: x is -1.5, widened to -1.8
    // below, z is 3, and its turn is 861 % 90 = 51 degrees.
    const float x = float(i % 50) - 24.5f, z = float(i / 50) * 1.5f;
    return Mat4::TRS({x * 1.2f, 0.5f, z}, Quat::Euler(0, float(i * 7 % 90), 0), {0.8f, 0.8f, 0.8f});
}
// The hue stays below 1 and repeats every 37 objects. Both renderers call this, so piece i has the
// same base colour in each.
Color Tint(int i) { return Color::HSVToRGB(float(i % 37) / 37, 0.6f, 0.9f); }

// Builds the whole scene in its constructor and owns the engine, so the objects are reached
// through raw pointers and nothing here frees them.
struct Scene {
    Engine engine;
    explicit Scene(bool shadows) {
        Log::SetEcho(false);
        engine.screenWidth = kW;
        engine.screenHeight = kH;
        Object* cam = engine.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 14, -14});
        cam->transform().SetEulerAngles({35, 0, 0});
        auto* camera = cam->AddComponent<Camera>();
        camera->farClipPlane = 200;
        // Plain clear like the bare loop; the shadowed variant also draws the sky.
        camera->clearFlags = shadows ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor;
        Object* sun = engine.CreateObject("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->shadows = shadows ? LightShadows::Soft : LightShadows::None;
        auto cube = Mesh::Cube(), cylinder = Mesh::Cylinder();
        auto shared = std::make_shared<Material>();
        for (int i = 0; i < kObjects; ++i) {
            Object* o = engine.CreateObject("Piece");
            const Mat4 m = Placement(i);
            o->transform().SetPosition(m.GetPosition());
            // Only the position is read from the matrix. Rotation and scale are written out again
            // and must match Placement, or the two benchmarks stop drawing the same triangles.
            o->transform().SetRotation(Quat::Euler(0, float(i * 7 % 90), 0));
            o->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
            o->AddComponent<MeshFilter>()->SetMesh(i % 2 ? cylinder : cube);
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(shared);
            r->material()->color = Tint(i);  // a per-object instance, as the game's pieces have
        }
        Object* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        // Equal to kW by kH, so the scaler has nothing to enlarge or shrink and the sizes below
        // can be read as pixels.
        scaler->referenceResolution = {720, 1280};
        for (int i = 0; i < kUi; ++i) {
            Object* o = engine.CreateObject("Ui", &canvas->transform());
            auto* rt = o->AddComponent<RectTransform>();
            // Offsets run from -315 to 315 and from -570 to 570, centred on zero. The bare loop
            // uses the same grid measured from a corner.
            rt->anchoredPosition = {float(i % 10) * 70 - 315, float(i / 10) * 60 - 570};
            rt->sizeDelta = {64, 50};
            // Every fourth element is text, giving 50 labels and 150 images. Of the images, those
            // with odd i get rounded corners.
            if (i % 4 == 3) {
                auto* t = o->AddComponent<Text>();
                t->text = std::to_string(i * 37);
                t->fontSize = 24;
            } else {
                auto* img = o->AddComponent<Image>();
                img->color = Tint(i);
                img->cornerRadius = i % 2 ? 10 : 0;
            }
        }
    }
};

// Shared body of the two engine benchmarks. Display, window and scene are set up in that order,
// and a failure of either of the first two skips the run before any scene is built.
void SceneFrame(benchmark::State& state, bool shadows) {
    if (!Display().ok()) {
        state.SkipWithError(("no display: " + Display().error()).c_str());
        return;
    }
    // An unset factory and a factory that returns null both end in the skip below.
    auto window = Platform::windowFactory() ? Platform::windowFactory()(WindowOptions{kW, kH, "bench"}) : nullptr;
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    // Declared after the window, so it is destroyed first, while the window still exists.
    Scene scene(shadows);
    for (int i = 0; i < 3; ++i) {  // warm up: uploads, glyphs
        window->PumpEvents(scene.engine.input());
        scene.engine.Step(1.0f / 60);
        window->Present(scene.engine);
    }
    for (auto _ : state) {
        window->PumpEvents(scene.engine.input());
        scene.engine.Step(1.0f / 60);
        window->Present(scene.engine);
        // Waits until the GPU has finished; without it the loop could time little more than the
        // submission of commands.
        glFinish();
    }
    const auto& stats = RenderWorld::Instance().stats;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}

void BM_RenderScene(benchmark::State& state) { SceneFrame(state, false); }
void BM_RenderSceneShadows(benchmark::State& state) { SceneFrame(state, true); }

using bench::BareProgram;

// Needs a current OpenGL context when constructed. Positions and normals are interleaved, six
// floats per vertex, so the mesh must have a normal for every vertex.
struct BareMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    explicit BareMesh(const Mesh& m) {
        std::vector<float> v;
        for (size_t i = 0; i < m.vertices.size(); ++i)
            v.insert(v.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, m.normals[i].x, m.normals[i].y,
                               m.normals[i].z});
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * 4), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        // The vertex array records this binding, which is why drawing later needs only the vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The stride of 24 bytes is six 4-byte floats; the normal starts after the first three, at
        // byte 12. Each pointer call captures the buffer bound at that moment, so vbo must already
        // be bound.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (const void*)12);
        count = GLsizei(m.indices.size());
    }
};

void BM_BareGLLoop(benchmark::State& state) {
    if (!Display().ok()) {
        state.SkipWithError(("no display: " + Display().error()).c_str());
        return;
    }
    bench::BareWindow window(kW, kH);
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    {
        const GLuint program = BareProgram();
        BareMesh cube(*Mesh::Cube()), cylinder(*Mesh::Cylinder()), quad(*Mesh::Quad());
        // Position, tilt and far plane repeat the camera in Scene; change them together.
        const Mat4 vp =
            Mat4::Perspective(60, float(kW) / kH, 0.3f, 200) * Mat4::ViewFromTRS({0, 14, -14}, Quat::Euler(35, 0, 0));
        // Maps one unit to one pixel, with the origin at the bottom left.
        const Mat4 ui = Mat4::Orthographic(0, kW, 0, kH, -10, 10);
        const GLint uMVP = glGetUniformLocation(program, "uMVP"), uModel = glGetUniformLocation(program, "uModel"),
                    uColor = glGetUniformLocation(program, "uColor");
        // Computed before timing, so each frame pays only for the product with the view
        // projection.
        std::vector<Mat4> models;
        for (int i = 0; i < kObjects; ++i) models.push_back(Placement(i));
        for (auto _ : state) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            glViewport(0, 0, kW, kH);
            glClearColor(0.5f, 0.6f, 0.8f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Set again every frame because the UI pass below leaves depth testing off and
            // blending on.
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(program);
            for (int i = 0; i < kObjects; ++i) {
                const BareMesh& m = i % 2 ? cylinder : cube;
                const Mat4 mvp = vp * models[size_t(i)];
                glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m);
                glUniformMatrix4fv(uModel, 1, GL_FALSE, models[size_t(i)].m);
                const Color c = Tint(i);
                glUniform4f(uColor, c.r, c.g, c.b, 1);
                glBindVertexArray(m.vao);
                glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
            }
            // The UI lies flat at z = 0 and must cover the scene, so draw order decides instead of
            // depth.
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // All UI elements share this quad, so one bind serves the whole loop.
            glBindVertexArray(quad.vao);
            for (int i = 0; i < kUi; ++i) {
                // Element 0 sits at (45, 70), which is the screen centre (360, 640) plus the
                // engine scene's offset of (-315, -570).
                const Mat4 model = Mat4::TRS({45.0f + float(i % 10) * 70, 70.0f + float(i / 10) * 60, 0},
                                             Quat::Identity(), {64, 50, 1});
                const Mat4 mvp = ui * model;
                glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m);
                glUniformMatrix4fv(uModel, 1, GL_FALSE, model.m);
                const Color c = Tint(i);
                glUniform4f(uColor, c.r, c.g, c.b, 1);
                glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
            }
            window.Swap();
            // The same wait as in SceneFrame, so both timings include the GPU's work.
            glFinish();
        }
        glDeleteProgram(program);
    }
}

}  // namespace

// Each benchmark is timed for at least two seconds, which evens out single slow frames.
BENCHMARK(BM_BareGLLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RenderSceneShadows)->Unit(benchmark::kMillisecond)->MinTime(2);
