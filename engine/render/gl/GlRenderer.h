#pragma once
// Draws a frame of the render world with OpenGL 3.3: the sun's shadow maps (sized to the window,
// fitted to the main camera's view; one for still casters, kept between frames, one for movers),
// then per camera (by depth) the clear, opaque renderers instanced by (mesh, texture, blend) small
// ones first (each batch's copies nearest first), each batch through the lit program's variant that
// holds only what it needs, the sky where nothing covers it, outlines
// of highlighted renderers, particles, transparent renderers back to front and world canvases
// (fogged like the scene); screen canvases last, over everything. Needs a current GL context.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Gl.h"

namespace eng {

class Camera;
class Mesh;
class Texture;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the currently bound framebuffer of the given size.
    void Draw(Engine& engine, int width, int height);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        long lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        long lastUsed = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float uv[4];
        float emission[4];
    };
    struct Batch;

    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    // The shadow map: about as many texels across as the window has pixels along its longer side,
    // over a square fitted to what the camera sees (see FitShadow).
    struct ShadowFit {
        Vec3 center;
        float radius = 1;
    };
    static int ShadowMapSizeFor(int width, int height);
    static ShadowFit FitShadow(const Camera& camera, float distance);
    static constexpr float kCasterReach = 60;
    static constexpr float kStillMargin = 8;   // how far the view may move before the still map is drawn again
    static constexpr long kSettleFrames = 30;  // frames without moving before a caster counts as still
    // Newly settled casters wait with the movers until this many (or this many triangles) are
    // worth drawing the still map again for.
    static constexpr int kSettledBatch = 48;
    static constexpr size_t kSettledTriangles = 16000;
    struct ShadowLayer {
        GLuint tex = 0, fbo = 0;
        float matrix[16];
        bool drawn = false;
    };
    struct CasterTrack {
        Mat4 model;
        long changed = 0, seen = 0;
        bool inStill = false;  // drawn into the still map as it stands
    };
    void EnsureShadowMap(int size);
    void DrawShadows(RenderWorld& world, const Camera* focus, int width, int height);
    void DrawCamera(RenderWorld& world, Camera& camera, int width, int height);
    // depthOnly: through the bound program, positions alone; else each batch through the lit
    // variant it needs (UseLit).
    void DrawBatches(const std::vector<Batch>& batches, bool depthOnly);
    // The lit program, one variant for each set of what a draw needs: built the first time it is
    // needed, its uniforms set once per camera. The frame's part (shadow mode, movers, fog) is
    // litFrameBits_, set by DrawCamera.
    struct LitProgram {
        GLuint id = 0;
        GLint viewProj = -1, shadowMatrix = -1, moverShadowMatrix = -1, lightDir = -1, lightColor = -1,
              ambient = -1, shadowStrength = -1, shadowTexel = -1, cameraPos = -1, fog = -1, fogColor = -1;
        long setFor = -1;  // the litPass_ its uniforms were set for
    };
    struct LitUniforms {
        Mat4 viewProj;
        Vec3 lightDir, lightColor, ambient, cameraPos, fogColor;
        float shadowStrength = 0, shadowTexel = 0, fogStart = 0, fogEnd = 0;
    };
    static constexpr int kLitVariants = 64;
    // The bits of a variant's index.
    static constexpr unsigned kLitTextured = 1, kLitLit = 2, kLitShadowHard = 4, kLitShadowSoft = 8, kLitMovers = 16,
                              kLitFog = 32;
    void UseLit(bool lit, bool textured, bool movers);
    // Where in the sun's view (its x and y) the movers' map holds casters this frame: only what
    // overlaps it can be shaded by a mover, and only that takes the movers' map's lookup.
    struct LightRect {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void Add(Vec3 p, float r) {
            x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
            x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
        }
        bool Overlaps(const LightRect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    LightRect moverRect_;
    Quat toLight_;  // world to the sun's axes
    LitProgram litPrograms_[kLitVariants];
    LitUniforms litUniforms_;
    unsigned litFrameBits_ = 0;
    long litPass_ = 0;
    GLuint litBound_ = 0;
    void DrawOutlines(RenderWorld& world, Camera& camera, const Mat4& viewProj, int width, int height);
    void DrawParticles(RenderWorld& world, Camera& camera, const Mat4& viewProj);
    // A canvas's buffers on the GPU, uploaded again only when its list's revision moves.
    struct GpuCanvas {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t revision = 0;
    };
    GpuCanvas MakeCanvasBuffers();
    // Draws a list; with a slot, through that slot's kept buffers, else through the stream buffers.
    void DrawCanvas(const CanvasDrawList& list, const Mat4& viewProj, GpuCanvas* slot = nullptr,
                    BlendMode blend = BlendMode::Transparent);
    void SetSpriteFog(const Camera* camera);
    GpuCanvas* CanvasSlot(const RenderWorld& world, const CanvasDrawList& list);
    void Evict();
    // Recording (RenderWorld::record): the view's draws and sprites of this frame.
    void RecordBatch(const Batch& b);
    void RecordSprites(const CanvasDrawList& list, const Mat4& viewProj, BlendMode blend);
    DrawRecord* record_ = nullptr;
    const Mat4* recordVp_ = nullptr;  // set while the view's batches are drawn
    bool recordBlended_ = false;

    gl::LazyProgram depth_{"depth", gl::kDepthVS, gl::kDepthFS}, outline_{"outline", gl::kOutlineVS, gl::kOutlineFS},
        sky_{"sky", gl::kSkyVS, gl::kSkyFS}, sprite_{"sprite", gl::kSpriteVS, gl::kSpriteFS};
    GLuint instanceVbo_ = 0, skyVao_ = 0, skyVbo_ = 0, spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    ShadowLayer layers_[2];  // what stands still, what moves
    std::unordered_map<uint64_t, CasterTrack> casters_;
    uint64_t stillSignature_ = 0;
    Vec3 stillCentre_;
    float stillRadius_ = 0;
    Quat stillRot_;
    bool movingHadCasters_ = false;
    int shadowSize_ = 0;
    bool shadowsOn_ = false;
    int shadowMode_ = 0;
    float shadowStrength_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<Instance> scratch_;
    std::vector<GpuCanvas> canvasSlots_;  // one per entry of the render world's canvas lists
    long frame_ = 0;
    long lastUpload_ = 0;  // the last frame that sent meshes or textures
    RenderWorld::Stats stats_;
};

}  // namespace eng
