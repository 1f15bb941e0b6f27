// The backend's shaders, one source for both targets: BuildProgram puts the version line before
// them ("330 core" on the desktop, "300 es" with default precisions in the browser); nothing here
// needs more than OpenGL ES 3.0.
#include "engine/render/gl/Gl.h"

namespace eng::gl {

// The lit program is built in variants, each with only what its draws need (see LitVariant in
// GlRenderer.cpp), set by defines before the source: TEXTURED (sample the main texture), LIT (the
// sun and ambient light; else the colour as it is), SHADOWS 1 (one filtered tap) or 2 (four: soft),
// MOVERS (the movers' map holds something this frame), FOG. A software rasteriser runs both sides
// of a branch on a uniform, so what a draw does not need is left out of its program instead.
const char* const kLitVS = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUV;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec4 aInstColor;
in vec4 aInstUV;
in vec4 aInstEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform mat4 uMoverShadowMatrix;
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
out vec3 vEmission;
#ifdef FOG
out vec3 vWorld;
#endif
#if SHADOWS > 0
out vec3 vShadow;  // the maps' texture coordinates and depth: their views are orthographic
#ifdef MOVERS
out vec3 vMoverShadow;
#endif
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#ifdef FOG
    vWorld = world.xyz;
#endif
#ifdef LIT
    vNormal = mat3(model) * aNormal;
#endif
#ifdef TEXTURED
    vUV = aUV * aInstUV.xy + aInstUV.zw;
#endif
    vColor = aInstColor;
    vEmission = aInstEmission.rgb;
#if SHADOWS > 0
    vShadow = (uShadowMatrix * world).xyz;
#ifdef MOVERS
    vMoverShadow = (uMoverShadowMatrix * world).xyz;
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// The in variables must stand under the same defines as the outs of kLitVS, or a variant will not
// link. The shadow matrices must already map to 0..1, since Outside tests against 0 and 1; a point
// beyond the map counts as lit. The bias grows as the face tilts from the sun: 0.0015 at ndl 1,
// 0.0035 at ndl 0.5. min keeps a spot covered in both maps from darkening twice. With strength
// 0.6, full shadow leaves lit at 0.4, and ambient is never dimmed. Emission is added after the
// light, so shadow leaves it alone, but fog still covers it.
const char* const kLitFS = R"(
precision highp float;
precision highp sampler2DShadow;
#ifdef LIT
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUV;
#endif
in vec4 vColor;
in vec3 vEmission;
#ifdef FOG
in vec3 vWorld;
#endif
#if SHADOWS > 0
in vec3 vShadow;
#ifdef MOVERS
in vec3 vMoverShadow;
#endif
#endif
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;       // what stands still
uniform sampler2DShadow uMoverShadowMap;  // what moves
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec4 uFog;           // unused, start, end, unused
uniform vec3 uFogColor;
out vec4 fragColor;
#if SHADOWS > 0
bool Outside(vec3 p) { return p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0; }
float HardShadow(sampler2DShadow map, vec3 p) {
    if (Outside(p)) return 1.0;
    return texture(map, p);
}
float ShadowAt(sampler2DShadow map, vec3 p) {
#if SHADOWS == 1
    return HardShadow(map, p);
#else
    if (Outside(p)) return 1.0;
    // Soft: four hardware-filtered taps a texel apart, a 4x4-texel percentage-closer footprint.
    float o = uShadowTexel;
    return 0.25 * (texture(map, p + vec3(-o, -o, 0.0)) + texture(map, p + vec3(o, -o, 0.0)) +
                   texture(map, p + vec3(-o, o, 0.0)) + texture(map, p + vec3(o, o, 0.0)));
#endif
}
#endif

void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uMainTex, vUV) * vColor;
#else
    vec4 albedo = vColor;
#endif
    vec3 color = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float lit = 1.0;
#if SHADOWS > 0
    // Faces turned from the sun get no direct light whatever the shadow. Movers are small and
    // never still, so one filtered tap does for their map.
    if (ndl > 0.0) {
        // Slope-scaled bias keeps lit faces free of acne.
        float bias = 0.0015 + 0.004 * (1.0 - ndl);
        vec3 sp = vShadow;
        sp.z -= bias;
        float s = ShadowAt(uShadowMap, sp);
#ifdef MOVERS
        vec3 mp = vMoverShadow;
        mp.z -= bias;
        s = min(s, HardShadow(uMoverShadowMap, mp));
#endif
        lit = mix(1.0, s, uShadowStrength);
    }
#endif
    color = albedo.rgb * (uAmbient + uLightColor * ndl * lit);
#endif
    color += vEmission;
#ifdef FOG
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(color, albedo.a);
}
)";

// Reads the same four model columns per instance as kLitVS, so one instance layout serves both.
// Here the matrices are multiplied together before the position, in kLitVS the position goes
// through the model first: depths from the two can differ in the last bits, so do not compare them
// for equality.
const char* const kDepthVS = R"(
in vec3 aPosition;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

// The depth comes from the rasteriser; the colour is a constant that carries nothing. No texture
// is sampled and nothing is discarded, so a caster's shadow has the shape of its whole triangles.
const char* const kDepthFS = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Multiplying by clip.w cancels the later perspective divide. At uWidth 3 and 1920 pixels across,
// a sideways normal shifts the vertex by 3 * 2 / 1920 = 0.003125 of clip space, which is 3 pixels.
// The normal takes w 0 so that translation drops out. One pointing straight along the view has
// almost no xy, and normalizing it would divide by zero, so it stays as it is.
const char* const kOutlineVS = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec2 uPixel;   // 2 / viewport size
uniform float uWidth;  // pixels
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 clip = uViewProj * model * vec4(aPosition, 1.0);
    vec4 clipN = uViewProj * vec4(mat3(model) * aNormal, 0.0);
    vec2 dir = clipN.xy;
    if (dot(dir, dir) > 1e-10) dir = normalize(dir);
    // Push outwards by a constant number of pixels, whatever the distance.
    clip.xy += dir * uPixel * uWidth * clip.w;
    gl_Position = clip;
}
)";

// Neither light nor fog is applied, so an outline keeps its full colour at distances where the
// mesh itself fades.
const char* const kOutlineFS = R"(
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// aPosition.xy is taken as clip coordinates already, so the geometry must span -1 to 1 to cover
// the screen. Each corner is unprojected on the far and near planes, and the difference is the
// view ray, for perspective and orthographic cameras alike. The depth comes out as exactly 1.0, so
// over a buffer cleared to 1 the depth test must accept equal values.
const char* const kSkyVS = R"(
in vec3 aPosition;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec4 far = uInvViewProj * vec4(aPosition.xy, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(aPosition.xy, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

// y is the sine of the ray's elevation: 0 at the horizon, where both halves meet in uHorizon, and
// 1 straight up. Powers below 1 make the colour change fastest near the horizon: y 0.25 is already
// 0.44 of the way to uTop, y -0.25 half way to uBottom. abs is needed because pow is undefined for
// a negative base.
const char* const kSkyFS = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    // One power for both halves: the two sides of a choice cost alike on a software rasteriser.
    bool up = y >= 0.0;
    vec3 c = mix(uHorizon, up ? uTop : uBottom, pow(abs(y), up ? 0.6 : 0.5));
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix: vertices arrive already placed in the space uViewProj expects, so
// moving a sprite means new vertices or another matrix. vWorld is a world position only for lists
// laid out in the world.
const char* const kSpriteVS = R"(
in vec3 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUV = aUV;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The round dot needs UVs running 0 to 1 over the quad. It is opaque up to two thirds of the
// radius, then fades: at d 0.8 alpha is scaled by 0.6, at 1 by 0. uTex is sampled even then, so
// its colour still tints the dot. Fog from 20 to 60 gives f 0.25 at distance 30; it changes only
// rgb, so transparency stays. The max avoids a division by zero when start equals end. Unlike in
// kLitFS, uFog.x is the switch here.
const char* const kSpriteFS = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uRound;   // particles without a texture: a soft round dot
uniform vec4 uFog;    // world sprites: enabled, start, end, unused (off for screen canvases)
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (uRound == 1) {
        float d = length(vUV - vec2(0.5)) * 2.0;
        c.a *= clamp((1.0 - d) * 3.0, 0.0, 1.0);
    }
    // Labels and particles in the world fade into the fog like the meshes around them.
    if (uFog.x > 0.5) {
        float f = clamp((distance(vWorld, uCameraPos) - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

}  // namespace eng::gl
