/*
 * Builds a linked GL program from a vertex and a fragment source. Each source gets the platform's
 * version prelude and is compiled on its own, then the two are linked with attribute locations
 * shared by every program. A failed compile or link throws std::runtime_error with the driver's
 * log, so a returned name is a linked program. Compiling and linking need a current GL context.
 */
#include <stdexcept>

#include "engine/render/gl/Gl.h"

namespace eng::gl {

std::string ShaderPrelude(GLenum kind) {
#ifdef __EMSCRIPTEN__
    // WebGL2: the same sources as OpenGL ES 3.00, with default precisions (the fragment stage has none).
    std::string p = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (kind == GL_FRAGMENT_SHADER) p += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return p;
#else
    (void)kind;
    return "#version 330 core\n";
#endif
}

namespace {
GLuint Compile(const char* name, GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    // GLSL wants #version ahead of any other directive, so sources carry none of their own, and
    // #define lines a caller puts in front of them still land after it.
    const std::string full = ShaderPrelude(kind) + source;
    const char* text = full.c_str();
    // The null length array means text is read up to its terminating zero; GL copies it, so full
    // need not outlive this call.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name +
                                 (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
    }
    return s;
}
}  // namespace

GLuint BuildProgram(const char* name, const std::string& vertex, const std::string& fragment) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    const std::pair<GLuint, const char*> attribs[] = {{kPosition, "aPosition"},
                                                      {kNormal, "aNormal"},
                                                      {kUV, "aUV"},
                                                      {kColor, "aColor"},
                                                      {kModel0, "aModel0"},
                                                      {kModel1, "aModel1"},
                                                      {kModel2, "aModel2"},
                                                      {kModel3, "aModel3"},
                                                      {kInstColor, "aInstColor"},
                                                      {kInstUV, "aInstUV"},
                                                      {kInstEmission, "aInstEmission"}};
    // Locations take effect only at the next link, so this must precede glLinkProgram. Names a
    // shader doesn't declare are ignored, which lets one table serve all programs.
    for (auto [loc, n] : attribs) glBindAttribLocation(p, loc, n);
    glLinkProgram(p);
    // Still attached, the shaders are only flagged here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        // Read the log before deleting the program that holds it; text beyond the buffer is cut
        // off.
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("program ") + name + ": " + log);
    }
    return p;
}

}  // namespace eng::gl
