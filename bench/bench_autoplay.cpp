// A level of the game (the build index given, played from a progress record that stands at it)
// as the autoplay plays it, from the tap on PLAY to the end panel, frame by
// frame as the game executable runs it: headless (physics, band, pieces and the game's hooks, no
// drawing), and in a 720x1280 window on software OpenGL under a private Xvfb. Reports the median
// and 99th percentile frame and each engine system's share of the frame, so the two can be
// compared in one run (the window at 720x1280 and at 360x640). A level whose road has no house to
// build ends two seconds past the finish. In a window the frames are also counted by kind (meshes
// or textures sent, the still shadow map drawn again, a canvas sent, nothing but the view), each
// kind with its median and its frames over 25 ms; LL_BENCH_FRAMES=PREFIX writes every frame's time
// and kind to PREFIX-WxH.txt. BM_WindowAgainstBareReplay (at the end) sets the window against a bare
// OpenGL loop drawing the same frames.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BareGl.h"
#include "bench/FrameStats.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/math/Random.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VirtualDisplay.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/frame/Defines.h"
#include "game/runner/GameManager.h"
#include "game/saves/SaveFile.h"

namespace {

using json = nlohmann::json;
using BaseAssets::BA;
constexpr float kDt = 0.0166667f;
constexpr int kW = 720, kH = 1280;
constexpr long kFrameLimit = 30000;
// The levels played, by build index: "Level 1", the scene the frame figures were first taken on, a
// level of middling weight; and "Last Mile", the last of the season: its longest road, with the
// most sources and the most draws a frame (about as many triangles in view as the others late on).
constexpr int kMiddleLevel = 6, kHeavyLevel = 20;

struct LevelFrames {
    std::vector<double> frameMs;            // from PLAY to the end
    std::map<std::string, double> seconds;  // by system, hook and (in a window) drawing
    double totalSeconds = 0;
    double shadowMaps = 0;  // shadow maps drawn, summed over the counted frames
    std::vector<std::string> kinds;  // in a window: what each counted frame had to do besides drawing
    bool ended = false, houseBuilt = false;
};

// What a windowed frame did besides drawing the view, the first that applies: sent meshes or
// textures to the GPU, drew both shadow maps (the still one had to change), sent a changed canvas.
std::string FrameKind(const eng::RenderWorld::Stats& s) {
    if (s.meshUploads || s.textureUploads) return "upload";
    if (s.shadowMapsDrawn >= 2) return "still_shadow";
    if (s.canvasUploads) return "canvas";
    return "plain";
}

LevelFrames PlayLevel(eng::WindowBackend* window, int level, eng::DrawRecord* record = nullptr) {
    eng::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "ll_bench_autoplay";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::Set(data);
    eng::Assets::ClearCache();
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
    BA::SaveData = BaseAssets::SaveData{};
    // The progress record of a player who has reached the level: the loading scene reads it.
    BaseAssets::SaveData progress;
    progress.level = level - 1;
    progress.houseSceneIndex = level;  // the scene the loading scene opens
    BaseAssets::SaveFile::Save(BaseAssets::Defines::saveFolder(), progress);
    eng::Random::Global().Seed(0);

    LevelFrames r;
    eng::Engine engine;
    engine.screenWidth = window ? window->width() : kW;
    engine.screenHeight = window ? window->height() : kH;
    std::ifstream in(eng::Assets::Resolve("build").file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> scenes;
    const json build = json::parse(text.str());
    for (const json& s : build["scenes"]) scenes.push_back(s.get<std::string>());
    engine.SetBuildList(scenes);
    engine.GetSystem<eng::RenderWorld>().record = record;
    engine.LoadScene(0);
    engine.FlushLoads();

    eng::DriverOptions oneLevel;
    oneLevel.levels = 1;
    AutoPlayer player(oneLevel);
    using Clock = std::chrono::steady_clock;
    float finishedAt = -1;
    bool played = false;  // the first counted frame was on the level asked for
    bool firstCounted = true;
    for (long frame = 1; frame < kFrameLimit && !player.Finished(); ++frame) {
        if (window) window->PumpEvents(engine.input());
        player.BeforeFrame(engine);
        const bool counted = BA::gameStatus == BA::GameStatus::Playing || BA::gameStatus == BA::GameStatus::Win ||
                             BA::gameStatus == BA::GameStatus::Lose;
        engine.profileFrames = counted;
        if (counted && firstCounted) {
            played = engine.activeScene().buildIndex == level;
            firstCounted = false;
        }
        const auto t0 = Clock::now();
        engine.Step(kDt);
        const auto t1 = Clock::now();
        if (window) {
            window->Present(engine);
            glFinish();  // the frame is only done once the software rasteriser is
        }
        const auto t2 = Clock::now();
        if (!counted && record && window && !record->frames.empty()) record->frames.pop_back();
        if (!counted) continue;
        r.frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        r.totalSeconds += std::chrono::duration<double>(t2 - t0).count();
        if (window) {
            r.seconds["Drawing (window)"] += std::chrono::duration<double>(t2 - t1).count();
            const auto& stats = engine.GetSystem<eng::RenderWorld>().stats;
            r.shadowMaps += stats.shadowMapsDrawn;
            r.kinds.push_back(FrameKind(stats));
        }
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->finished && !House::Instance()) {
            if (finishedAt < 0) finishedAt = engine.time().unscaledTime;
            if (engine.time().unscaledTime - finishedAt > 2) break;
        }
    }
    r.ended = player.Finished() || finishedAt >= 0;
    r.houseBuilt = player.levelsFinished() > 0;
    for (const auto& [name, s] : engine.frameTimes()) r.seconds[name] += s;
    eng::Log::Clear();
    if (!played) r.ended = false;
    return r;
}

void Report(benchmark::State& state, const std::vector<double>& all, const std::map<std::string, double>& seconds,
            double total, double frames, bool houseBuilt) {
    state.counters["frames"] = frames;
    state.counters["median_ms"] = Percentile(all, 0.5);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["house"] = houseBuilt ? 1 : 0;
    // Each system's share of the frame, in percent.
    for (const auto& [name, s] : seconds)
        if (total > 0 && s / total >= 0.001) state.counters["%" + name] = 100.0 * s / total;
}

void BM_AutoplayLevelHeadless(benchmark::State& state) {
    std::vector<double> all;
    std::map<std::string, double> seconds;
    double total = 0, frames = 0;
    bool house = false;
    for (auto _ : state) {
        LevelFrames r = PlayLevel(nullptr, int(state.range(0)));
        if (!r.ended) {
            state.SkipWithError("the autoplay level did not end on the level asked for");
            return;
        }
        frames = double(r.frameMs.size());
        house = r.houseBuilt;
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        for (const auto& [n, s] : r.seconds) seconds[n] += s;
        total += r.totalSeconds;
    }
    Report(state, all, seconds, total, frames, house);
}
BENCHMARK(BM_AutoplayLevelHeadless)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoplayLevelWindow(benchmark::State& state) {
    static eng::VirtualDisplay display(kW, kH);
    if (!display.ok()) {
        state.SkipWithError(("no display: " + display.error()).c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1)), level = int(state.range(2));
    auto window =
        eng::Platform::windowFactory() ? eng::Platform::windowFactory()(eng::WindowOptions{w, h, "bench"}) : nullptr;
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    std::vector<double> all;
    std::map<std::string, std::vector<double>> byKind;
    std::vector<std::string> allKinds;
    std::map<std::string, double> seconds;
    double total = 0, frames = 0, shadowMaps = 0;
    bool house = false;
    for (auto _ : state) {
        LevelFrames r = PlayLevel(window.get(), level);
        shadowMaps += r.shadowMaps;
        for (size_t i = 0; i < r.kinds.size() && i < r.frameMs.size(); ++i) byKind[r.kinds[i]].push_back(r.frameMs[i]);
        allKinds.insert(allKinds.end(), r.kinds.begin(), r.kinds.end());
        if (!r.ended) {
            state.SkipWithError("the autoplay level did not end on the level asked for");
            return;
        }
        frames = double(r.frameMs.size());
        house = r.houseBuilt;
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        for (const auto& [n, s] : r.seconds) seconds[n] += s;
        total += r.totalSeconds;
    }
    Report(state, all, seconds, total, frames, house);
    // Shadow maps drawn a frame (0 to 2: the still one only when it had to change).
    state.counters["shadow_maps_per_frame"] = all.empty() ? 0 : shadowMaps / double(all.size());
    // Frames over the 60 fps budget (16.7 ms) during the level.
    state.counters["over_16.7ms"] = double(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 16.7; }));
    state.counters["over_25ms"] = double(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 25; }));
    // By kind of frame: how many, their median and how many of them were over 25 ms.
    for (const auto& [kind, ms] : byKind) {
        state.counters[kind + "_frames"] = double(ms.size());
        state.counters[kind + "_median_ms"] = Percentile(ms, 0.5);
        state.counters[kind + "_over_25ms"] =
            double(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 25; }));
    }
    if (const char* out = std::getenv("LL_BENCH_FRAMES")) {  // one line a frame: milliseconds, kind
        std::ofstream f(std::string(out) + "-" + std::to_string(w) + "x" + std::to_string(h) + "-level" +
                        std::to_string(level) + ".txt");
        for (size_t i = 0; i < all.size() && i < allKinds.size(); ++i) f << all[i] << ' ' << allKinds[i] << '\n';
    }
}
BENCHMARK(BM_AutoplayLevelWindow)
    ->ArgNames({"w", "h", "level"})
    ->Args({720, 1280, kMiddleLevel})
    ->Args({360, 640, kMiddleLevel})
    ->Args({720, 1280, kHeavyLevel})
    ->Args({360, 640, kHeavyLevel})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same frames drawn by a bare OpenGL loop: a level is played in the window twice, the first
// time timed, the second time with every frame's view recorded (meshes, models and colours of each
// draw, the UI's, labels' and particles' triangles); the recorded frames are then drawn again in a
// window of the same size by the plainest loop there is: one program with a fixed light, one draw
// call per object, coloured triangles for the sprites streamed each frame, no shadows, textures,
// fog or sky. The ratio is what the renderer costs over drawing the same visible triangles.
const char* kSpriteVS = R"(#version 330 core
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPosition, 1.0); })";
const char* kSpriteFS = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

// Draws the recorded frames in a window of their size; milliseconds a frame (to glFinish).
std::vector<double> ReplayBare(const eng::DrawRecord& record, int w, int h, std::string& error) {
    std::vector<double> ms;
    bench::BareWindow window(w, h);
    if (!window) {
        error = "no OpenGL 3.3 window for the bare loop";
        return ms;
    }
    {
        const GLuint lit = bench::BareProgram(), flat = bench::BareProgram(kSpriteVS, kSpriteFS, "aColor");
        const GLint uMVP = glGetUniformLocation(lit, "uMVP"), uModel = glGetUniformLocation(lit, "uModel"),
                    uColor = glGetUniformLocation(lit, "uColor"), uViewProj = glGetUniformLocation(flat, "uViewProj");
        struct Gpu {
            GLuint vao = 0, vbo[2] = {}, ibo = 0;
        };
        std::vector<Gpu> meshes(record.meshes.size());
        for (size_t i = 0; i < meshes.size(); ++i) {
            const auto& m = record.meshes[i];
            Gpu& g = meshes[i];
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            glGenBuffers(2, g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.positions.size() * 12), m.positions.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo[1]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.normals.size() * 12), m.normals.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
        }
        GLuint spriteVao = 0, spriteVbo[2] = {}, spriteIbo = 0;
        glGenVertexArrays(1, &spriteVao);
        glBindVertexArray(spriteVao);
        glGenBuffers(2, spriteVbo);
        glGenBuffers(1, &spriteIbo);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo[0]);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo[1]);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        glBindVertexArray(0);

        using Clock = std::chrono::steady_clock;
        for (const eng::DrawRecord::Frame& f : record.frames) {
            const auto t0 = Clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            glViewport(0, 0, f.width, f.height);
            glClearColor(0.5f, 0.6f, 0.8f, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glUseProgram(lit);
            for (const auto& d : f.draws) {
                if (d.blended) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                glBindVertexArray(meshes[d.mesh].vao);
                for (size_t i = 0; i < d.models.size(); ++i) {
                    const eng::Mat4 mvp = d.viewProj * d.models[i];
                    glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m);
                    glUniformMatrix4fv(uModel, 1, GL_FALSE, d.models[i].m);
                    glUniform4f(uColor, d.colors[i].r, d.colors[i].g, d.colors[i].b, d.colors[i].a);
                    glDrawElements(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_INT,
                                   (const void*)(uintptr_t(d.firstIndex) * 4));
                }
            }
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glUseProgram(flat);
            glBindVertexArray(spriteVao);
            for (const auto& t : f.sprites) {
                if (t.indices.empty()) continue;
                glBlendFunc(GL_SRC_ALPHA, t.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                glUniformMatrix4fv(uViewProj, 1, GL_FALSE, t.viewProj.m);
                glBindBuffer(GL_ARRAY_BUFFER, spriteVbo[0]);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(t.positions.size() * 12), t.positions.data(), GL_STREAM_DRAW);
                glBindBuffer(GL_ARRAY_BUFFER, spriteVbo[1]);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(t.colors.size() * 4), t.colors.data(), GL_STREAM_DRAW);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(t.indices.size() * 4), t.indices.data(), GL_STREAM_DRAW);
                glDrawElements(GL_TRIANGLES, GLsizei(t.indices.size()), GL_UNSIGNED_INT, nullptr);
            }
            glBindVertexArray(0);
            window.Swap();
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        for (Gpu& g : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(2, g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(2, spriteVbo);
        glDeleteBuffers(1, &spriteIbo);
        glDeleteProgram(lit);
        glDeleteProgram(flat);
    }
    return ms;
}

void BM_WindowAgainstBareReplay(benchmark::State& state) {
    static eng::VirtualDisplay display(kW, kH);
    if (!display.ok()) {
        state.SkipWithError(("no display: " + display.error()).c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1)), level = int(state.range(2));
    for (auto _ : state) {
        LevelFrames timed;
        eng::DrawRecord record;
        {
            auto window = eng::Platform::windowFactory()
                              ? eng::Platform::windowFactory()(eng::WindowOptions{w, h, "bench"})
                              : nullptr;
            if (!window) {
                state.SkipWithError("no OpenGL 3.3 window");
                return;
            }
            timed = PlayLevel(window.get(), level);
            LevelFrames recorded = PlayLevel(window.get(), level, &record);
            if (!timed.ended || !recorded.ended) {
                state.SkipWithError("the autoplay level did not end on the level asked for");
                return;
            }
        }
        std::string error;
        const std::vector<double> bare = ReplayBare(record, w, h, error);
        if (bare.empty()) {
            state.SkipWithError(error.empty() ? "nothing recorded" : error.c_str());
            return;
        }
        std::vector<double> triangles, draws;
        for (const auto& f : record.frames) {
            triangles.push_back(double(record.triangles(f)));
            size_t n = 0;
            for (const auto& d : f.draws) n += d.models.size();
            draws.push_back(double(n + f.sprites.size()));
        }
        const double wm = Percentile(timed.frameMs, 0.5), bm = Percentile(bare, 0.5);
        const double wp = Percentile(timed.frameMs, 0.99), bp = Percentile(bare, 0.99);
        state.counters["window_median_ms"] = wm;
        state.counters["bare_median_ms"] = bm;
        state.counters["ratio_median"] = bm > 0 ? wm / bm : 0;
        state.counters["window_p99_ms"] = wp;
        state.counters["bare_p99_ms"] = bp;
        state.counters["ratio_p99"] = bp > 0 ? wp / bp : 0;
        state.counters["frames"] = double(timed.frameMs.size());
        state.counters["replayed_frames"] = double(bare.size());
        state.counters["triangles_median"] = Percentile(triangles, 0.5);
        state.counters["bare_draws_median"] = Percentile(draws, 0.5);
    }
}
// The heavy level only at the bigger size: each case plays its level twice and replays it once.
BENCHMARK(BM_WindowAgainstBareReplay)
    ->ArgNames({"w", "h", "level"})
    ->Args({720, 1280, kMiddleLevel})
    ->Args({360, 640, kMiddleLevel})
    ->Args({720, 1280, kHeavyLevel})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
