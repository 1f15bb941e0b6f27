#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>

#include "engine/core/Reflection.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::FromWav(const void* data, size_t size, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // Decoding needs no audio device, so this works in headless runs too. A file cut short is an
    // error, not a clip that stops early.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 2, kRate) < 0) {
        if (error) *error = SDL_GetError();
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::vector<Uint8> work(size_t(len) * size_t(std::max(cvt.len_mult, 1)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    const size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(bytes / sizeof(float));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const AssetPath& path) {
    std::ifstream in(path.file, std::ios::binary);
    if (!in) throw ContentError(path.file.string(), "file", "a WAV sound file");
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto clip = FromWav(bytes.data(), bytes.size(), &why);
    if (!clip) throw ContentError(path.file.string(), "sound data", "a readable WAV file (" + why + ")");
    return clip;
}

}  // namespace eng
