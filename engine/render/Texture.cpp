/*
 * Holds image pixels for upload and reads them from image files. LoadAsset reads the bytes and
 * passes them to Decode, which flips the rows and hands them to SetPixels. Changes made through
 * SetPixels raise version_, which tells the GL backend to upload again.
 */
#include "engine/render/Texture.h"

#include <fstream>
#include <iterator>

#include "engine/core/Reflection.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace eng {

Texture::Texture(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

void Texture::SetPixels(int width, int height, std::vector<Color32> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    // Keeps the pixel count equal to width * height, which GetPixel's indexing relies on: longer
    // input is cut, shorter input padded.
    pixels_.resize(size_t(width) * height);
    ++version_;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds, so p[3] below always exists; n only
    // receives the file's own channel count.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!px) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "undecodable image";
        return nullptr;
    }
    std::vector<Color32> pixels(size_t(w) * h);
    // Files store the top row first; GL samples row 0 as the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 4, row 0 of the texture reads row 3 of the file.
            const stbi_uc* p = px + (size_t(h - 1 - y) * w + x) * 4;
            pixels[size_t(y) * w + x] = Color32{p[0], p[1], p[2], p[3]};
        }
    stbi_image_free(px);
    auto tex = std::make_shared<Texture>();
    tex->SetPixels(w, h, std::move(pixels));
    return tex;
}

// Turns Decode's null into an exception, so callers get a texture or a ContentError.
std::shared_ptr<Texture> Texture::LoadAsset(const AssetPath& path) {
    std::ifstream in(path.file, std::ios::binary);
    if (!in) throw ContentError(path.file.string(), "file", "a PNG image file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto tex = Decode(bytes.data(), bytes.size(), &why);
    if (!tex) throw ContentError(path.file.string(), "image data", "a decodable PNG (" + why + ")");
    return tex;
}

// One shared instance, created on first use; an edit to it shows everywhere it is used.
const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1);
    return white;
}

}  // namespace eng
