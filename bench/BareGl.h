// The plainest OpenGL drawing the window benchmarks set the renderer against: one program with a
// fixed light, coloured by a uniform, and nothing else (no shadows, textures, fog or sky).
#pragma once

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace bench {

inline const char* const kBareVS = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uMVP;
uniform mat4 uModel;
out vec3 vNormal;
void main() { vNormal = mat3(uModel) * aNormal; gl_Position = uMVP * vec4(aPosition, 1.0); })";
inline const char* const kBareFS = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb * (0.4 + 0.6 * max(dot(normalize(vNormal), vec3(0.5, 0.7, -0.5)), 0.0)), uColor.a); })";

// A linked program with aPosition at attribute 0 and `second` at attribute 1.
inline GLuint BareProgram(const char* vs = kBareVS, const char* fs = kBareFS, const char* second = "aNormal") {
    const auto compile = [](GLenum kind, const char* src) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint p = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, second);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// An OpenGL 3.3 core window of its own for a bare loop, no swap interval; false when none could be
// made. Closed, with the video subsystem, when it goes.
struct BareWindow {
    SDL_Window* win = nullptr;
    SDL_GLContext ctx = nullptr;
    BareWindow(int w, int h) {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        win = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_OPENGL);
        ctx = win ? SDL_GL_CreateContext(win) : nullptr;
        if (ctx) SDL_GL_SetSwapInterval(0);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;
    ~BareWindow() {
        if (ctx) SDL_GL_DeleteContext(ctx);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    explicit operator bool() const { return ctx != nullptr; }
    void Swap() const { SDL_GL_SwapWindow(win); }
};

}  // namespace bench
