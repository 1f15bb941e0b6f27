#pragma once
// Internal pieces of the OpenGL backend: program building, shader sources, PNG writing.
// Shaders stay within what OpenGL ES 3.0 also accepts (only the version line differs): the desktop
// runs them on OpenGL 3.3 core through epoxy, the browser on WebGL2 (OpenGL ES 3.0).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::gl {

// The version line (and, for OpenGL ES, the default precisions) put before every shader source.
std::string ShaderPrelude(GLenum kind);
// Compiles and links a vertex + fragment pair; throws std::runtime_error with the log on failure.
GLuint BuildProgram(const char* name, const std::string& vertex, const std::string& fragment);
// A program compiled and linked the first time it is used, not when the renderer is made: the
// first frame (the loading scene's sprites) waits only for what it draws with. Converts to its GL
// name; a compile error throws from that first use, with the same message.
class LazyProgram {
public:
    LazyProgram(const char* name, const char* vertex, const char* fragment)
        : name_(name), vertex_(vertex), fragment_(fragment) {}
    LazyProgram(const LazyProgram&) = delete;
    LazyProgram& operator=(const LazyProgram&) = delete;
    ~LazyProgram() {
        if (id_) glDeleteProgram(id_);
    }
    operator GLuint() {
        if (!id_) id_ = BuildProgram(name_, vertex_, fragment_);
        return id_;
    }
    bool built() const { return id_ != 0; }

private:
    const char* name_;
    const char* vertex_;
    const char* fragment_;
    GLuint id_ = 0;
};
// Attribute locations bound before linking, shared by every program.
enum Attrib : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUV = 2,
    kColor = 3,
    kModel0 = 4,
    kModel1 = 5,
    kModel2 = 6,
    kModel3 = 7,
    kInstColor = 8,
    kInstUV = 9,
    kInstEmission = 10
};

extern const char* const kLitVS;
extern const char* const kLitFS;
extern const char* const kDepthVS;
extern const char* const kDepthFS;
extern const char* const kOutlineVS;
extern const char* const kOutlineFS;
extern const char* const kSkyVS;
extern const char* const kSkyFS;
extern const char* const kSpriteVS;  // UI and particles: position, uv, colour
extern const char* const kSpriteFS;

// RGBA8 rows bottom to top, as glReadPixels gives them.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error);

}  // namespace eng::gl
