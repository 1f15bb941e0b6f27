#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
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
    // More than two channels fold to stereo; the rate stays the file's (the mixer resamples).
    const int channels = wav.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (wav.freq <= 0 || SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, Uint8(channels),
                                           wav.freq) < 0) {
        if (error) *error = wav.freq <= 0 ? std::string("no sample rate") : SDL_GetError();
        SDL_FreeWAV(buf);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->rate = wav.freq;
    if (!cvt.needed) {
        clip->samples.resize(len / sizeof(float));
        std::memcpy(clip->samples.data(), buf, clip->samples.size() * sizeof(float));
        SDL_FreeWAV(buf);
        return clip;
    }
    // Converted in place in the clip's own buffer, then cut to the converted length.
    const size_t room = size_t(len) * size_t(std::max(cvt.len_mult, 1));
    clip->samples.resize((room + sizeof(float) - 1) / sizeof(float));
    std::memcpy(clip->samples.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = reinterpret_cast<Uint8*>(clip->samples.data());
    cvt.len = int(len);
    if (SDL_ConvertAudio(&cvt) < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    clip->samples.resize(size_t(cvt.len_cvt) / sizeof(float));
    clip->samples.shrink_to_fit();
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
