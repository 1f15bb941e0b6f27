#pragma once
// An RGBA8 image on the CPU side, uploaded by the GL backend when its version changes.
// Files: "Textures/wood" loads assets/Textures/wood.png.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    static constexpr const char* kExtension = ".png";
    static std::shared_ptr<Texture> LoadAsset(const AssetPath& path);
    // Decodes PNG (or any stb_image format) bytes; null with a reason on failure.
    static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // A 1x1 white texture: what untextured materials and plain UI images sample.
    static const std::shared_ptr<Texture>& White();

    Texture() = default;
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void SetPixel(int x, int y, Color32 c) {
        pixels_[size_t(y) * width_ + x] = c;
        ++version_;
    }
    // Replaces the whole image (row 0 is the bottom row, as GL samples it).
    void SetPixels(int width, int height, std::vector<Color32> pixels);
    // Marks a direct edit through mutablePixels() for re-upload.
    std::vector<Color32>& mutablePixels() { return pixels_; }
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

}  // namespace eng
