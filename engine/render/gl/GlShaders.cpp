// The backend's shaders, one source for both targets: BuildProgram puts the version line before
// them ("330 core" on the desktop, "300 es" with default precisions in the browser); nothing here
// needs more than OpenGL ES 3.0.
#include "engine/render/gl/Gl.h"

namespace eng::gl {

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
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out vec3 vWorld;
out vec4 vShadow;
out vec4 vMoverShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUV = aUV * aInstUV.xy + aInstUV.zw;
    vColor = aInstColor;
    vEmission = aInstEmission.rgb;
    vShadow = uShadowMatrix * world;
    vMoverShadow = uMoverShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFS = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in vec3 vWorld;
in vec4 vShadow;
in vec4 vMoverShadow;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;       // what stands still
uniform sampler2DShadow uMoverShadowMap;  // what moves
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadowMode;     // 0 none, 1 hard, 2 soft
uniform int uMovers;         // 1: the movers' map holds something this frame
uniform int uLit;
uniform int uTextured;       // 0: no texture, the colour alone (saves a fetch a pixel)
uniform vec3 uCameraPos;
uniform vec4 uFog;           // enabled, start, end, unused
uniform vec3 uFogColor;
out vec4 fragColor;
float ShadowAt(sampler2DShadow map, vec3 p, int mode) {
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    if (mode == 1) return texture(map, p);
    // Soft: four hardware-filtered taps a texel apart, a 4x4-texel percentage-closer footprint.
    float o = uShadowTexel;
    return 0.25 * (texture(map, p + vec3(-o, -o, 0.0)) + texture(map, p + vec3(o, -o, 0.0)) +
                   texture(map, p + vec3(-o, o, 0.0)) + texture(map, p + vec3(o, o, 0.0)));
}

void main() {
    vec4 albedo = uTextured == 1 ? texture(uMainTex, vUV) * vColor : vColor;
    vec3 color = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        // Faces turned from the sun get no direct light whatever the shadow: no lookups. Movers
        // are small and never still, so one filtered tap does for their map.
        float lit = 1.0;
        if (ndl > 0.0 && uShadowMode != 0) {
            // Slope-scaled bias keeps lit faces free of acne.
            float bias = 0.0015 + 0.004 * (1.0 - ndl);
            vec3 sp = vShadow.xyz / vShadow.w * 0.5 + 0.5;
            sp.z -= bias;
            float s = ShadowAt(uShadowMap, sp, uShadowMode);
            if (uMovers == 1) {
                vec3 mp = vMoverShadow.xyz / vMoverShadow.w * 0.5 + 0.5;
                mp.z -= bias;
                s = min(s, ShadowAt(uMoverShadowMap, mp, 1));
            }
            lit = mix(1.0, s, uShadowStrength);
        }
        color = albedo.rgb * (uAmbient + uLightColor * ndl * lit);
    }
    color += vEmission;
    if (uFog.x > 0.5) {
        float d = distance(vWorld, uCameraPos);
        float f = clamp((d - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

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

const char* const kDepthFS = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

const char* const kOutlineFS = R"(
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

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

const char* const kSkyFS = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.5));
    fragColor = vec4(c, 1.0);
}
)";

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
