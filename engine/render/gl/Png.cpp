#include "engine/render/gl/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng::gl {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() < size_t(width) * height * 4) {
        error = "no frame to write";
        return false;
    }
    // PNG rows run top to bottom: write with a negative stride from the last row.
    const uint8_t* top = rgbaBottomUp.data() + size_t(height - 1) * width * 4;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, top, -width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace eng::gl
