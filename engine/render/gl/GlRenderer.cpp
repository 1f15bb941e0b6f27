#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace eng {

namespace {

// Packs the index into the high half and the generation into the low half: index 5, generation 2
// gives 0x0000000500000002. An object that takes over an index under a new generation therefore
// gets its own cache entry.
uint64_t KeyOf(const Live& l) { return (uint64_t(l.liveId().index) << 32) | l.liveId().generation; }

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Vec4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes) {
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = p / len;
        }
    }
    bool Visible(const Bounds& b) const {
        const float radius = b.extents.Magnitude();
        for (const Vec4& p : planes)
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -radius) return false;
        return true;
    }
    // Whether the bounds' sphere moved from its place along dir by up to length touches the
    // frustum: conservative, false only when both ends are outside the same plane.
    bool VisibleSwept(const Bounds& b, Vec3 dir, float length) const {
        const float radius = b.extents.Magnitude();
        const Vec3 end = b.center + dir * length;
        for (const Vec4& p : planes)
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -radius &&
                p.x * end.x + p.y * end.y + p.z * end.z + p.w < -radius)
                return false;
        return true;
    }
};

// Points the per-instance attributes of the bound VAO at the buffer now bound to GL_ARRAY_BUFFER,
// so both must be bound first. The 28-float stride and the offsets mirror Instance: the matrix at
// float 0, then colour, uv and emission at 16, 20 and 24. A change to Instance has to be made here
// and in FillInstance too.
void SetInstanceAttribs(size_t offsetBytes) {
    const GLsizei stride = sizeof(float) * 28;
    for (int i = 0; i < 4; ++i) {
        // A mat4 takes four consecutive vec4 slots, so kModel1 to kModel3 must directly follow
        // kModel0.
        glEnableVertexAttribArray(gl::kModel0 + i);
        glVertexAttribPointer(gl::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              (const void*)(offsetBytes + sizeof(float) * 4 * i));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(gl::kModel0 + i, 1);
    }
    const GLuint extra[3] = {gl::kInstColor, gl::kInstUV, gl::kInstEmission};
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(extra[i]);
        glVertexAttribPointer(extra[i], 4, GL_FLOAT, GL_FALSE, stride,
                              (const void*)(offsetBytes + sizeof(float) * (16 + 4 * i)));
        glVertexAttribDivisor(extra[i], 1);
    }
}

// Gives -1 for a name the linked program does not use, and glUniform calls silently ignore that
// location.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

struct GlRenderer::Batch {
    const Mesh* mesh = nullptr;
    SubMesh sub;
    const Texture* texture = nullptr;
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    float distance = 0;
    float largest = 0;            // radius of the biggest instance's bounds
    LightRect light;              // where its instances' bounds are in the sun's view
    std::vector<float> near;      // opaque: each instance's squared distance from the camera
    size_t first = 0, count = 0;  // range in the batch's own instance list
    std::vector<Instance> instances;
};

GlRenderer::GlRenderer() {
    glGenBuffers(1, &instanceVbo_);

    const float tri[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    const GpuCanvas stream = MakeCanvasBuffers();
    spriteVao_ = stream.vao;
    spriteVbo_ = stream.vbo;
    spriteIbo_ = stream.ibo;

    for (ShadowLayer& l : layers_) std::memcpy(l.matrix, Mat4::Identity().m, sizeof l.matrix);
}

GlRenderer::~GlRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    const GLuint buffers[] = {instanceVbo_, skyVbo_, spriteVbo_, spriteIbo_};
    glDeleteBuffers(4, buffers);
    const GLuint vaos[] = {skyVao_, spriteVao_};
    glDeleteVertexArrays(2, vaos);
    for (GpuCanvas& c : canvasSlots_) {
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
        glDeleteVertexArrays(1, &c.vao);
    }
    for (ShadowLayer& l : layers_) {
        if (l.fbo) glDeleteFramebuffers(1, &l.fbo);
        if (l.tex) glDeleteTextures(1, &l.tex);
    }
    for (LitProgram& p : litPrograms_)
        if (p.id) glDeleteProgram(p.id);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes_[KeyOf(mesh)];
    g.lastUsed = frame_;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        const Vec2 t = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(float) * 8;
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, (const void*)0);
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, (const void*)12);
    glEnableVertexAttribArray(gl::kUV);
    glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, (const void*)24);
    // Every batch streams its instances into the one instance buffer: the mesh's vertex array
    // points at it once, so a draw only refills it (in a browser each GL call costs a trip out of wasm).
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    SetInstanceAttribs(0);
    glBindVertexArray(0);
    g.version = mesh.version();
    ++stats_.meshUploads;
    return g;
}

GLuint GlRenderer::TextureFor(const Texture* texture) {
    if (!texture) texture = Texture::White().get();
    GpuTexture& g = textures_[KeyOf(*texture)];
    g.lastUsed = frame_;
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = texture->version();
    ++stats_.textureUploads;
    return g.id;
}

// Runs every 120 frames from Draw, so an entry goes 301 to 420 frames after its last use. One last
// used in frame 100 survives frame 360 (260 idle) and is removed in frame 480 (380 idle). A mesh
// or texture that is alive but was long unseen is simply uploaded again when next drawn.
void GlRenderer::Evict() {
    // Resources unused for a few seconds belong to destroyed meshes and textures.
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (frame_ - it->second.lastUsed > 300) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // Erasing returns the next iterator, so only the other branch advances.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    for (auto it = textures_.begin(); it != textures_.end();)
        if (frame_ - it->second.lastUsed > 300) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
}

void GlRenderer::RecordBatch(const Batch& b) {
    const auto key = std::make_pair(KeyOf(*b.mesh), b.mesh->version());
    auto [it, added] = record_->meshIndex.try_emplace(key, uint32_t(record_->meshes.size()));
    if (added) {
        DrawRecord::MeshData data;
        data.positions = b.mesh->vertices;
        data.normals = b.mesh->normals;
        data.normals.resize(data.positions.size(), Vec3{0, 1, 0});
        data.indices = b.mesh->indices;
        record_->meshes.push_back(std::move(data));
    }
    DrawRecord::Draw d;
    d.mesh = it->second;
    d.firstIndex = b.sub.firstIndex;
    d.indexCount = b.sub.indexCount;
    d.blended = recordBlended_;
    d.viewProj = *recordVp_;
    for (const Instance& inst : b.instances) {
        Mat4 m;
        std::memcpy(m.m, inst.model, sizeof m.m);
        d.models.push_back(m);
        d.colors.push_back({inst.color[0], inst.color[1], inst.color[2], inst.color[3]});
    }
    record_->frames.back().draws.push_back(std::move(d));
}

void GlRenderer::RecordSprites(const CanvasDrawList& list, const Mat4& viewProj, BlendMode blend) {
    DrawRecord::Triangles t;
    t.additive = blend == BlendMode::Additive;
    t.viewProj = viewProj;
    t.positions.reserve(list.vertices.size());
    t.colors.reserve(list.vertices.size());
    for (const UIVertex& v : list.vertices) {
        t.positions.push_back(v.position);
        t.colors.push_back(v.color);
    }
    for (const UIDrawCommand& c : list.commands)
        t.indices.insert(t.indices.end(), list.indices.begin() + c.firstIndex,
                         list.indices.begin() + c.firstIndex + c.indexCount);
    record_->frames.back().sprites.push_back(std::move(t));
}

void GlRenderer::UseLit(bool lit, bool textured, bool movers) {
    unsigned bits = (textured ? kLitTextured : 0) | (litFrameBits_ & kLitFog);
    if (lit) bits |= kLitLit | (litFrameBits_ & (kLitShadowHard | kLitShadowSoft | (movers ? kLitMovers : 0)));
    if (!(bits & (kLitShadowHard | kLitShadowSoft))) bits &= ~unsigned(kLitMovers);
    LitProgram& p = litPrograms_[bits];
    if (!p.id) {
        std::string defines;
        if (bits & kLitTextured) defines += "#define TEXTURED\n";
        if (bits & kLitLit) defines += "#define LIT\n";
        defines += std::string("#define SHADOWS ") +
                   (bits & kLitShadowSoft ? "2" : bits & kLitShadowHard ? "1" : "0") + "\n";
        if (bits & kLitMovers) defines += "#define MOVERS\n";
        if (bits & kLitFog) defines += "#define FOG\n";
        p.id = gl::BuildProgram("lit", defines + gl::kLitVS, defines + gl::kLitFS);
        p.viewProj = U(p.id, "uViewProj");
        p.shadowMatrix = U(p.id, "uShadowMatrix");
        p.moverShadowMatrix = U(p.id, "uMoverShadowMatrix");
        p.lightDir = U(p.id, "uLightDir");
        p.lightColor = U(p.id, "uLightColor");
        p.ambient = U(p.id, "uAmbient");
        p.shadowStrength = U(p.id, "uShadowStrength");
        p.shadowTexel = U(p.id, "uShadowTexel");
        p.cameraPos = U(p.id, "uCameraPos");
        p.fog = U(p.id, "uFog");
        p.fogColor = U(p.id, "uFogColor");
        glUseProgram(p.id);
        glUniform1i(U(p.id, "uMainTex"), 0);
        glUniform1i(U(p.id, "uShadowMap"), 1);
        glUniform1i(U(p.id, "uMoverShadowMap"), 2);
        litBound_ = p.id;
    }
    if (litBound_ != p.id) {
        glUseProgram(p.id);
        litBound_ = p.id;
    }
    if (p.setFor == litPass_) return;
    p.setFor = litPass_;
    const LitUniforms& u = litUniforms_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, u.viewProj.m);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, layers_[0].matrix);
    glUniformMatrix4fv(p.moverShadowMatrix, 1, GL_FALSE, layers_[1].matrix);
    glUniform3f(p.lightDir, u.lightDir.x, u.lightDir.y, u.lightDir.z);
    glUniform3f(p.lightColor, u.lightColor.x, u.lightColor.y, u.lightColor.z);
    glUniform3f(p.ambient, u.ambient.x, u.ambient.y, u.ambient.z);
    glUniform1f(p.shadowStrength, u.shadowStrength);
    glUniform1f(p.shadowTexel, u.shadowTexel);
    glUniform3f(p.cameraPos, u.cameraPos.x, u.cameraPos.y, u.cameraPos.z);
    glUniform4f(p.fog, 1.0f, u.fogStart, u.fogEnd, 0);
    glUniform3f(p.fogColor, u.fogColor.x, u.fogColor.y, u.fogColor.z);
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, bool depthOnly) {
    for (const Batch& b : batches) {
        if (b.instances.empty() || b.sub.indexCount == 0) continue;
        if (record_ && recordVp_ && !depthOnly) RecordBatch(b);
        GpuMesh& g = MeshFor(*b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(Instance)), b.instances.data(),
                     GL_STREAM_DRAW);
        if (!depthOnly) {
            UseLit(b.lit, b.texture != nullptr, b.light.Overlaps(moverRect_));
            if (b.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.sub.indexCount), GL_UNSIGNED_INT,
                                (const void*)(uintptr_t(b.sub.firstIndex) * 4), GLsizei(b.instances.size()));
        ++stats_.drawCalls;
        stats_.instances += int(b.instances.size());
        stats_.triangles += int(b.sub.indexCount / 3 * b.instances.size());
    }
    glBindVertexArray(0);
}

namespace {

// Writes 28 floats in the order of Instance, which is private to GlRenderer and so cannot be named
// here; dst must have room for them. The uv vector holds the scale in its first two floats and the
// offset in the last two. A null material gives white, unscaled and without emission.
void FillInstance(void* dst, const Mat4& model, const Material* m) {
    float* f = static_cast<float*>(dst);
    std::memcpy(f, model.m, sizeof(float) * 16);
    const Color c = m ? m->color : Color::white();
    const Vec2 s = m ? m->mainTextureScale : Vec2{1, 1}, o = m ? m->mainTextureOffset : Vec2{};
    const Color e = m ? m->emission : Color::black();
    const float rest[12] = {c.r, c.g, c.b, c.a, s.x, s.y, o.x, o.y, e.r, e.g, e.b, 0};
    std::memcpy(f + 16, rest, sizeof rest);
}

// Clamps the slot to the last material, so a mesh with three submeshes and a single material uses
// it for all three. Returns null when the list is empty, which callers treat as default opaque.
const Material* SlotMaterial(const Renderer& r, int slot) {
    if (r.materials.empty()) return nullptr;
    return r.materials[std::min<size_t>(size_t(slot), r.materials.size() - 1)].get();
}

}  // namespace

int GlRenderer::ShadowMapSizeFor(int width, int height) {
    // About one shadow texel per window pixel over the view: a bigger map costs fill and memory and
    // looks no sharper once each texel is smaller than a pixel.
    const int longest = std::max(width, height);
    return std::clamp((longest + 63) / 64 * 64, 256, 2048);
}

GlRenderer::ShadowFit GlRenderer::FitShadow(const Camera& camera, float distance) {
    // The sphere around the part of the view frustum within distance of the camera: what the
    // camera can see shadows on. A sphere keeps its size however the camera turns.
    const Transform& t = camera.transform();
    const float nearZ = camera.nearClipPlane, farZ = std::max(nearZ + 0.01f, std::min(camera.farClipPlane, distance));
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * camera.aspect();
    const Vec3 pos = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[n++] = pos + fwd * z + right * (sx * tanX * z) + up * (sy * tanY * z);
    // Centre on the view axis where the near and far corners are equally far (the slice's own sphere).
    const float farHalf2 = farZ * farZ * (tanX * tanX + tanY * tanY),
                nearHalf2 = nearZ * nearZ * (tanX * tanX + tanY * tanY);
    float c = 0.5f * (farZ + nearZ) + (farHalf2 - nearHalf2) / (2 * (farZ - nearZ));
    c = std::clamp(c, nearZ, farZ);
    ShadowFit fit;
    fit.center = pos + fwd * c;
    float r2 = 0;
    for (const Vec3& p : corners) r2 = std::max(r2, (p - fit.center).SqrMagnitude());
    // Whole units, so that a small change of lens does not change the texel size every frame.
    fit.radius = std::ceil(std::sqrt(r2));
    return fit;
}

void GlRenderer::EnsureShadowMap(int size) {
    if (layers_[0].tex && size == shadowSize_) return;
    shadowSize_ = size;
    for (ShadowLayer& l : layers_) {
        if (!l.tex) glGenTextures(1, &l.tex);
        glBindTexture(GL_TEXTURE_2D, l.tex);
        // 16 bits span the light's depth range in steps of a few millimetres: half the memory and
        // fill of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!l.fbo) glGenFramebuffers(1, &l.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, l.tex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        l.drawn = false;
    }
}

namespace {

// The light's view and projection for a square of the given half-size around centre, its centre
// snapped to steps of grid in light space.
Mat4 LightViewProj(Quat lightRot, Vec3 dir, Vec3 centre, float radius, float grid, float reach) {
    Vec3 local = Quat::Inverse(lightRot) * centre;
    local.x = std::floor(local.x / grid) * grid;
    local.y = std::floor(local.y / grid) * grid;
    local.z = std::floor(local.z / grid) * grid;  // along the light too, or the depths shift every frame
    const Vec3 snapped = lightRot * local;
    // Casters up to reach towards the sun from the view still throw their shadow into it.
    const float back = radius + reach;
    const Mat4 view = Mat4::ViewFromTRS(snapped - dir * back, lightRot);
    return Mat4::Orthographic(-radius, radius, -radius, radius, 0.1f, back + radius) * view;
}

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

void GlRenderer::DrawShadows(RenderWorld& world, const Camera* focus, int width, int height) {
    shadowsOn_ = false;
    moverRect_ = {};
    Light* sun = world.sun();
    if (!sun || sun->shadows == LightShadows::None || !focus) return;
    EnsureShadowMap(ShadowMapSizeFor(width, height));
    const Vec3 dir = sun->transform().forward();
    const Quat lightRot = sun->transform().rotation();
    toLight_ = Quat::Inverse(lightRot);
    const ShadowFit fit = FitShadow(*focus, sun->shadowDistance);
    // Two maps from the sun. What moves is drawn every frame into a map over the view, its centre
    // snapped to texels so that shadows do not swim as the camera moves (the radius depends only
    // on the lens, so the texel size holds still too). What stands still is drawn into a map a
    // margin wider, snapped to a coarse grid, and drawn again only when its square moves or what
    // stands in it changes: most frames draw only the movers.
    const float texel = 2 * fit.radius / float(shadowSize_);
    const Mat4 movingVp = LightViewProj(lightRot, dir, fit.center, fit.radius, texel, kCasterReach);
    const float stillRadius = fit.radius + kStillMargin;
    // The still square moves only once the view has left the middle of it: it is centred again
    // on the view when the view's centre is more than three quarters of the margin off its own
    // (along any of the light's axes), or when the lens or the sun turns.
    ShadowLayer& stillLayer = layers_[0];
    const Vec3 off = Quat::Inverse(lightRot) * (fit.center - stillCentre_);
    const float slack = kStillMargin * 0.75f;
    const bool recentre = !stillLayer.drawn || stillRadius != stillRadius_ || !(lightRot == stillRot_) ||
                          std::fabs(off.x) > slack || std::fabs(off.y) > slack || std::fabs(off.z) > slack;
    const Vec3 stillCentre = recentre ? fit.center : stillCentre_;
    const Mat4 stillVp =
        LightViewProj(lightRot, dir, stillCentre, stillRadius, 2 * stillRadius / float(shadowSize_), kCasterReach);

    // Three lists: what is in the still map (settled when it was last drawn), what moves, and
    // what has settled since (drawn with the movers until the still map is drawn again anyway,
    // or until there are enough of them to be worth it: things settle a few at a time, and each
    // would otherwise cost a whole still map).
    using BatchIndex = std::map<std::tuple<const Mesh*, int>, size_t>;
    BatchIndex stillIndex, movingIndex, settledIndex, settledSeenIndex;
    std::vector<Batch> still, moving, settled, settledSeen;
    uint64_t stillSignature = 0, settledSignature = 0;
    std::vector<CasterTrack*> joining;
    LightRect settledRect;  // of settledSeen: in the movers' map unless the still map takes them now
    int settledCount = 0;
    size_t settledTriangles = 0;
    const Frustum stillBox(stillVp), movingBox(movingVp), seen(focus->viewProjection());
    const auto add = [](BatchIndex& index, std::vector<Batch>& batches, const Mesh* mesh, int s,
                        const Instance& inst) {
        auto [it, added] = index.try_emplace({mesh, s}, batches.size());
        if (added) {
            batches.emplace_back();
            batches.back().mesh = mesh;
            batches.back().sub = mesh->GetSubMesh(s);
        }
        batches[it->second].instances.push_back(inst);
    };
    for (Renderer* r : world.renderers) {
        if (!r->castShadows) continue;
        auto* mr = Object::As<MeshRenderer>(r);  // by reflected class: no cast per renderer
        const MeshFilter* f = mr ? mr->filter() : nullptr;
        const Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh) continue;
        const Bounds b = r->bounds();
        if (!stillBox.Visible(b)) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        const uint64_t key = KeyOf(*r);
        CasterTrack& track = casters_[key];
        if (track.seen == 0 || !(track.model == model)) {
            track.model = model;
            track.changed = frame_;
        }
        track.seen = frame_;
        // New, or moved within the last frames: a mover. Settled: stands still.
        const bool isMoving = frame_ - track.changed < kSettleFrames;
        if (isMoving) track.inStill = false;
        const bool inStill = !isMoving && track.inStill && !recentre;
        // Movers (and the newly settled) only where their shadow can fall into the camera's view:
        // in the box of their map, and their bounds swept away from the sun against the camera's
        // frustum. The still map takes all of its square, so that what it holds changes only when
        // the square moves.
        const bool reachesView = movingBox.Visible(b) && seen.VisibleSwept(b, dir, kCasterReach);
        if (isMoving && !reachesView) continue;
        // What goes into the maps: the mesh's shadow proxy where it has one.
        const Mesh* drawn = mesh->shadowProxy && mesh->subMeshCount() == 1 ? mesh->shadowProxy.get() : mesh;
        uint64_t drawnSlots = 0;  // a still caster turning transparent changes the still map too
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* m = SlotMaterial(*r, s);
            if (m && m->transparent()) continue;
            drawnSlots |= 1ull << (s & 63);
            Instance inst;
            FillInstance(&inst, model, m);
            if (isMoving) {
                add(movingIndex, moving, drawn, s, inst);
                moverRect_.Add(toLight_ * b.center, b.extents.Magnitude());
            } else if (inStill) {
                add(stillIndex, still, drawn, s, inst);
            } else {
                add(settledIndex, settled, drawn, s, inst);
                if (reachesView) {
                    add(settledSeenIndex, settledSeen, drawn, s, inst);
                    settledRect.Add(toLight_ * b.center, b.extents.Magnitude());
                }
                settledTriangles += drawn->GetSubMesh(s).indexCount / 3;
            }
        }
        const uint64_t term = Mix(key ^ Mix(mesh->version() ^ Mix(drawnSlots)));
        if (inStill) stillSignature += term;
        if (!isMoving && !inStill) {
            ++settledCount;
            settledSignature += term;
            joining.push_back(&track);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_);
    const auto drawLayer = [&](ShadowLayer& l, const Mat4& vp, const std::vector<Batch>& batches,
                               const std::vector<Batch>& more) {
        // What the lit program looks up with: straight to the map's texture coordinates and depth
        // (an orthographic view: no division a pixel).
        const Mat4 lookup = Mat4::Translate({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f}) * vp;
        std::memcpy(l.matrix, lookup.m, sizeof l.matrix);
        glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(U(depth_, "uViewProj"), 1, GL_FALSE, vp.m);
        DrawBatches(batches, true);
        DrawBatches(more, true);
        l.drawn = true;
        ++stats_.shadowMapsDrawn;
    };
    // The still map is drawn again when it moves, when something in it moved, went or changed,
    // and to take in the newly settled: at once when nothing else moves (then both maps are kept
    // from the next frame on), else once they are many.
    const bool takeSettled = settledCount > 0 && (moving.empty() || settledCount >= kSettledBatch ||
                                                  settledTriangles >= kSettledTriangles);
    if (recentre || stillSignature != stillSignature_ || takeSettled) {
        drawLayer(stillLayer, stillVp, still, settled);
        for (CasterTrack* t : joining) t->inStill = true;
        stillSignature_ = stillSignature + settledSignature;  // what stayed in it and what joined
        stillCentre_ = stillCentre;
        stillRadius_ = stillRadius;
        stillRot_ = lightRot;
        settled.clear();
        settledSeen.clear();
        settledRect = {};
    }
    if (!settledSeen.empty()) {
        moverRect_.Add({settledRect.x0, settledRect.y0, 0}, 0);
        moverRect_.Add({settledRect.x1, settledRect.y1, 0}, 0);
    }
    // The filtered lookup reaches a texel past a caster's edge: two texels of margin.
    moverRect_.x0 -= 2 * texel, moverRect_.y0 -= 2 * texel, moverRect_.x1 += 2 * texel, moverRect_.y1 += 2 * texel;
    if (frame_ % 120 == 0)
        for (auto it = casters_.begin(); it != casters_.end();)
            it = frame_ - it->second.seen > 300 ? casters_.erase(it) : std::next(it);
    // An empty map stays empty: cleared once, not every frame.
    ShadowLayer& movingLayer = layers_[1];
    const bool anyMoving = !moving.empty() || !settledSeen.empty();
    if (anyMoving || movingHadCasters_ || !movingLayer.drawn) drawLayer(movingLayer, movingVp, moving, settledSeen);
    movingHadCasters_ = anyMoving;
    shadowsOn_ = true;
    shadowMode_ = sun->shadows == LightShadows::Soft ? 2 : 1;
    shadowStrength_ = sun->shadowStrength;
}

void GlRenderer::DrawCamera(RenderWorld& world, Camera& camera, int width, int height) {
    const LightingValues& env = RenderSettings::Current();
    const Mat4 vp = camera.viewProjection();
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::Depth:
            clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    if (clear) glClear(clear);
    // Gather visible renderers into instanced batches; transparent ones one by one, sorted.
    const Frustum frustum(vp);
    const Vec3 camPos = camera.transform().position();
    using Key = std::tuple<const Mesh*, int, const Texture*, bool>;
    std::map<Key, size_t> index;
    std::vector<Batch> opaque, transparent;
    for (Renderer* r : world.renderers) {
        if (!camera.DrawsLayer(r->object().layer)) continue;
        auto* mr = Object::As<MeshRenderer>(r);  // by reflected class: no cast per renderer
        const MeshFilter* f = mr ? mr->filter() : nullptr;
        const Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh) continue;
        const Bounds b = r->bounds();
        if (!frustum.Visible(b)) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* m = SlotMaterial(*r, s);
            const Texture* tex = m && m->mainTexture ? m->mainTexture.get() : nullptr;
            const bool lit = m ? m->lit : true;
            Instance inst;
            FillInstance(&inst, model, m);
            const Vec3 inLight = toLight_ * b.center;
            const float reach = b.extents.Magnitude();
            if (m && m->transparent()) {
                Batch t;
                t.light.Add(inLight, reach);
                t.mesh = mesh;
                t.sub = mesh->GetSubMesh(s);
                t.texture = tex;
                t.lit = lit;
                t.blend = m->blendMode;
                t.distance = (b.center - camPos).SqrMagnitude() - float(m->renderQueue) * 1e6f;
                t.instances.push_back(inst);
                transparent.push_back(std::move(t));
                continue;
            }
            auto [it, added] = index.try_emplace(Key{mesh, s, tex, lit}, opaque.size());
            if (added) {
                opaque.emplace_back();
                Batch& nb = opaque.back();
                nb.mesh = mesh;
                nb.sub = mesh->GetSubMesh(s);
                nb.texture = tex;
                nb.lit = lit;
            }
            opaque[it->second].instances.push_back(inst);
            opaque[it->second].light.Add(inLight, reach);
            opaque[it->second].near.push_back((b.center - camPos).SqrMagnitude());
            opaque[it->second].largest = std::max(opaque[it->second].largest, b.extents.SqrMagnitude());
        }
    }

    Light* sun = world.sun();
    const Color lc = sun ? sun->color * sun->intensity : Color::black();
    LitUniforms& u = litUniforms_;
    u.viewProj = vp;
    u.lightDir = sun ? sun->transform().forward() : Vec3{0, -1, 0};
    u.lightColor = {lc.r, lc.g, lc.b};
    u.ambient = {env.ambientLight.r, env.ambientLight.g, env.ambientLight.b};
    u.cameraPos = camPos;
    u.shadowStrength = shadowStrength_;
    u.shadowTexel = shadowSize_ ? 1.0f / float(shadowSize_) : 0.0f;
    u.fogStart = env.fogStartDistance;
    u.fogEnd = env.fogEndDistance;
    u.fogColor = {env.fogColor.r, env.fogColor.g, env.fogColor.b};
    litFrameBits_ = env.fog ? kLitFog : 0;
    if (shadowsOn_) {
        litFrameBits_ |= shadowMode_ == 2 ? kLitShadowSoft : kLitShadowHard;
        if (movingHadCasters_) litFrameBits_ |= kLitMovers;
    }
    ++litPass_;
    litBound_ = 0;  // other programs were used since
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layers_[0].tex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, layers_[1].tex);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Front faces wind clockwise on screen (left-handed world, as content is authored).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Small things first, the ground and the road last: what they hide of the ground then fails
    // the depth test before it is shaded, instead of being shaded and painted over.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Batch& a, const Batch& b) { return a.largest < b.largest; });
    // Within a batch nearest first, for the same reason: a rasteriser without hidden-surface
    // removal then skips the shading of what a nearer copy already covers.
    std::vector<uint32_t> order;
    std::vector<Instance> sorted;
    for (Batch& b : opaque) {
        if (b.instances.size() < 2) continue;
        order.resize(b.instances.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return b.near[x] < b.near[y]; });
        sorted.clear();
        for (uint32_t i : order) sorted.push_back(b.instances[i]);
        b.instances.swap(sorted);
    }
    recordVp_ = &vp;
    recordBlended_ = false;
    DrawBatches(opaque, false);
    recordVp_ = nullptr;

    if (camera.clearFlags == CameraClearFlags::Skybox) {
        // After the opaque scene, on the far plane: only the pixels nothing covers are shaded.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky_);
        glUniformMatrix4fv(U(sky_, "uInvViewProj"), 1, GL_FALSE, vp.Inverse().m);
        glUniform3f(U(sky_, "uTop"), env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
        glUniform3f(U(sky_, "uHorizon"), env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b);
        glUniform3f(U(sky_, "uBottom"), env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glDepthMask(GL_TRUE);
    }

    DrawOutlines(world, camera, vp, width, height);
    DrawParticles(world, camera, vp);

    std::sort(transparent.begin(), transparent.end(),
              [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
    litBound_ = 0;  // the sky, outlines and particles used their own
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (Batch& t : transparent) {
        if (t.blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        std::vector<Batch> one;
        one.push_back(std::move(t));
        recordVp_ = &vp;
        recordBlended_ = true;
        DrawBatches(one, false);
        recordVp_ = nullptr;
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    // World canvases with this camera (or any camera).
    SetSpriteFog(&camera);
    for (const CanvasDrawList& list : world.canvasLists)
        if (list.worldSpace && (!list.camera || list.camera.get() == &camera) && camera.DrawsLayer(list.layer)) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            DrawCanvas(list, vp, CanvasSlot(world, list));
        }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOutlines(RenderWorld& world, Camera& camera, const Mat4& vp, int width, int height) {
    std::vector<Renderer*> marked;
    for (Renderer* r : world.renderers)
        if (r->highlight && camera.DrawsLayer(r->object().layer)) marked.push_back(r);
    if (marked.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    for (Renderer* r : marked) {
        auto* mr = Object::As<MeshRenderer>(r);  // by reflected class: no cast per renderer
        const Mesh* mesh = mr && mr->filter() ? mr->filter()->sharedMesh() : nullptr;
        if (!mesh) continue;
        Batch b;
        b.mesh = mesh;
        b.sub = {0, uint32_t(mesh->indices.size())};
        Instance inst;
        FillInstance(&inst, r->transform().localToWorldMatrix(), nullptr);
        b.instances.push_back(inst);
        std::vector<Batch> one{b};
        // Mark the silhouette, then draw the pushed-out shell only where it is not marked.
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUseProgram(depth_);
        glUniformMatrix4fv(U(depth_, "uViewProj"), 1, GL_FALSE, vp.m);
        DrawBatches(one, true);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glUseProgram(outline_);
        glUniformMatrix4fv(U(outline_, "uViewProj"), 1, GL_FALSE, vp.m);
        glUniform2f(U(outline_, "uPixel"), 2.0f / width, 2.0f / height);
        glUniform1f(U(outline_, "uWidth"), r->highlightWidth);
        const Color c = r->highlightColor;
        glUniform4f(U(outline_, "uColor"), c.r, c.g, c.b, c.a);
        DrawBatches(one, true);
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawParticles(RenderWorld& world, Camera& camera, const Mat4& vp) {
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    SetSpriteFog(&camera);
    glUniformMatrix4fv(U(sprite_, "uViewProj"), 1, GL_FALSE, vp.m);
    glUniform1i(U(sprite_, "uTex"), 0);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* ps : world.particleSystems) {
        if (ps->particles().empty() || !camera.DrawsLayer(ps->object().layer)) continue;
        const Material* m = ps->material.get();
        const Texture* tex = m && m->mainTexture ? m->mainTexture.get() : nullptr;
        const Color tint = m ? m->color : Color::white();
        const bool local = ps->simulationSpace == ParticleSpace::Local;
        const Mat4& toWorld = ps->transform().localToWorldMatrix();
        CanvasDrawList list;
        for (const Particle& p : ps->particles()) {
            const float t = p.age / p.lifetime;
            const float size =
                p.size * (ps->sizeOverLifetime.keys.empty() ? 1.0f : ps->sizeOverLifetime.Evaluate(t)) * 0.5f;
            Color c = p.color * tint;
            if (ps->useColorOverLifetime) c = c * ps->colorOverLifetime.Evaluate(t);
            const Vec3 center = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const Vec3 corners[4] = {center - right * size - up * size, center - right * size + up * size,
                                     center + right * size + up * size, center + right * size - up * size};
            const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            list.AddQuad(tex, corners, uvs, c.ToRGBA8());
        }
        glUniform1i(U(sprite_, "uRound"), tex ? 0 : 1);
        DrawCanvas(list, vp, nullptr, m ? m->blendMode : BlendMode::Transparent);
    }
    glUniform1i(U(sprite_, "uRound"), 0);
    glDepthMask(GL_TRUE);
}

// Creates a VAO with its two buffers and records the UIVertex layout in it. Later uploads replace
// the contents of these same buffers, so the attribute setup need not be repeated.
GlRenderer::GpuCanvas GlRenderer::MakeCanvasBuffers() {
    GpuCanvas c;
    glGenVertexArrays(1, &c.vao);
    glBindVertexArray(c.vao);
    glGenBuffers(1, &c.vbo);
    glGenBuffers(1, &c.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
    // Guards the offsets below: 12 bytes of position, 8 of uv and 4 of colour. The colour bytes
    // are normalised, so 255 reaches the shader as 1.0.
    static_assert(sizeof(UIVertex) == 24);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (const void*)0);
    glEnableVertexAttribArray(gl::kUV);
    glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (const void*)12);
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), (const void*)20);
    glBindVertexArray(0);
    return c;
}

// Finds the slot from the list's position, so list must be an element of world.canvasLists and not
// a copy. Slots are added up to the full list count and kept when the count drops. Adding may move
// them, so use the pointer before the lists can grow.
GlRenderer::GpuCanvas* GlRenderer::CanvasSlot(const RenderWorld& world, const CanvasDrawList& list) {
    const size_t i = size_t(&list - world.canvasLists.data());
    while (canvasSlots_.size() < world.canvasLists.size()) canvasSlots_.push_back(MakeCanvasBuffers());
    return i < canvasSlots_.size() ? &canvasSlots_[i] : nullptr;
}

void GlRenderer::SetSpriteFog(const Camera* camera) {
    // World sprites (labels, particles) take the scene's fog; screen canvases none.
    const LightingValues& env = RenderSettings::Current();
    const bool on = camera && env.fog;
    const Vec3 p = camera ? camera->transform().position() : Vec3{};
    glUseProgram(sprite_);
    glUniform4f(U(sprite_, "uFog"), on ? 1.0f : 0.0f, env.fogStartDistance, env.fogEndDistance, 0);
    glUniform3f(U(sprite_, "uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glUniform3f(U(sprite_, "uCameraPos"), p.x, p.y, p.z);
}

void GlRenderer::DrawCanvas(const CanvasDrawList& list, const Mat4& viewProj, GpuCanvas* slot, BlendMode blend) {
    if (list.indices.empty()) return;
    if (record_) RecordSprites(list, viewProj, blend);
    glUseProgram(sprite_);
    glUniformMatrix4fv(U(sprite_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform1i(U(sprite_, "uTex"), 0);
    glEnable(GL_BLEND);
    // Set here, never inherited: an additive particle system drawn before a label would wash it out.
    if (blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const bool upload = !slot || list.revision == 0 || slot->revision != list.revision;
    glBindVertexArray(slot ? slot->vao : spriteVao_);
    if (upload) {
        const GLenum usage = slot && list.revision ? GL_DYNAMIC_DRAW : GL_STREAM_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, slot ? slot->vbo : spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UIVertex)), list.vertices.data(), usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot ? slot->ibo : spriteIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * 4), list.indices.data(), usage);
        if (slot) {
            slot->revision = list.revision;
            ++stats_.canvasUploads;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawCommand& c : list.commands) {
        if (!c.indexCount) continue;
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       (const void*)(uintptr_t(c.firstIndex) * 4));
        ++stats_.drawCalls;
        stats_.triangles += int(c.indexCount / 3);
    }
    glBindVertexArray(0);
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
    ++frame_;
    stats_ = {};
    RenderWorld& world = engine.GetSystem<RenderWorld>();
    record_ = world.record;
    if (record_) record_->frames.push_back({width, height, {}, {}});
    if (world.buildCanvases) world.buildCanvases();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const std::vector<Camera*> cams = world.SortedCameras();
    Camera* focus = Camera::main();
    DrawShadows(world, focus ? focus : (cams.empty() ? nullptr : cams.front()), width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, width, height);
    if (cams.empty()) {
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (Camera* c : cams) DrawCamera(world, *c, width, height);

    // Screen canvases over everything, in sorting order (the UI hands them over sorted).
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 ortho = Mat4::Orthographic(0, float(width), 0, float(height), -1000, 1000);
    SetSpriteFog(nullptr);
    for (const CanvasDrawList& list : world.canvasLists)
        if (!list.worldSpace) DrawCanvas(list, ortho, CanvasSlot(world, list));
    glEnable(GL_DEPTH_TEST);
    world.stats = stats_;
    if (frame_ % 120 == 0) Evict();
    // A scene's first frames upload its meshes and make the driver build its shader variants,
    // which takes a lot of memory for a moment; once a second has passed without uploads, what
    // was freed goes back to the system instead of staying in the process for the whole level.
    if (stats_.meshUploads || stats_.textureUploads) lastUpload_ = frame_;
    if (lastUpload_ && frame_ - lastUpload_ == 60) {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

}  // namespace eng
