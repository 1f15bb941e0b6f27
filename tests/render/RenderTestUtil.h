#pragma once
// What the window tests share: a 360x640 window on a private Xvfb display when there is no screen,
// frames stepped and presented and read back as a texture, and plain shapes to draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualDisplay.h"

namespace eng::rendertest {

constexpr int kW = 360, kH = 640;

inline Object* Shape(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, Vec3 pos, Color color,
                     bool lit = true) {
    Object* o = e.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto m = std::make_shared<Material>();
    m->color = color;
    m->lit = lit;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(display.ok()) << display.error();
        ASSERT_TRUE(Platform::windowFactory());
        window = Platform::windowFactory()(WindowOptions{kW, kH, "render test"});
        ASSERT_TRUE(window) << "no OpenGL 3.3 window";
    }

    // Steps and presents frames, then reads the window back.
    std::shared_ptr<Texture> Frames(Engine& engine, int count) {
        for (int i = 0; i < count; ++i) {
            if (!window->PumpEvents(engine.input())) return nullptr;
            engine.Step(1.0f / 60);
            window->Present(engine);
        }
        const auto file =
            std::filesystem::temp_directory_path() / ("ll_render_test_" + std::to_string(::getpid()) + ".png");
        if (!window->Screenshot(file)) return nullptr;
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        return Texture::Decode(bytes.data(), bytes.size());
    }

    VirtualDisplay display{kW, kH};
    std::unique_ptr<WindowBackend> window;
};

}  // namespace eng::rendertest
