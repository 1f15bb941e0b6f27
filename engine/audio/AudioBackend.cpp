#include "engine/audio/AudioBackend.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace eng {

namespace {

class SdlAudio : public AudioBackend {
public:
    SdlAudio(SDL_AudioDeviceID device, std::string driver) : device_(device), driver_(std::move(driver)) {}
    ~SdlAudio() override {
        if (device_) SDL_CloseAudioDevice(device_);
        if (quit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool pulls() const override { return true; }
    std::string name() const override { return "SDL device (" + driver_ + ")"; }

    AudioBackend::MixFn mix;
    static void Callback(void* self, Uint8* stream, int len) {
        static_cast<SdlAudio*>(self)->mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
    }
    SDL_AudioDeviceID device_ = 0;
    bool quit = true;  // quit the audio subsystem with the device

private:
    std::string driver_;
};

class FileAudio : public AudioBackend {
public:
    FileAudio(std::ofstream out, int rate, MixFn mix) : out_(std::move(out)), rate_(rate), mix_(std::move(mix)) {
        WriteHeader();
    }
    ~FileAudio() override {
        out_.seekp(0);
        WriteHeader();
    }
    bool pulls() const override { return true; }
    std::string name() const override { return "file"; }
    void EndFrame(float dt) override {
        time_ += std::max(0.0, double(dt));
        const int64_t due = int64_t(std::llround(time_ * rate_)) - written_;
        if (due <= 0) return;
        buffer_.resize(size_t(due) * 2);
        mix_(buffer_.data(), int(due));
        pcm_.resize(buffer_.size());
        for (size_t i = 0; i < buffer_.size(); ++i)
            pcm_[i] = int16_t(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
        out_.write(reinterpret_cast<const char*>(pcm_.data()), std::streamsize(pcm_.size() * sizeof(int16_t)));
        written_ += due;
    }

private:
    void U32(uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out_.write(b, 4);
    }
    void U16(uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out_.write(b, 2);
    }
    void WriteHeader() {
        const uint32_t data = uint32_t(written_ * 4);
        out_.write("RIFF", 4);
        U32(36 + data);
        out_.write("WAVEfmt ", 8);
        U32(16);
        U16(1);
        U16(2);
        U32(uint32_t(rate_));
        U32(uint32_t(rate_ * 4));
        U16(4);
        U16(16);
        out_.write("data", 4);
        U32(data);
        out_.flush();
    }
    std::ofstream out_;
    int rate_;
    MixFn mix_;
    double time_ = 0;
    int64_t written_ = 0;
    std::vector<float> buffer_;
    std::vector<int16_t> pcm_;
};

// On a machine without a sound card ALSA prints its own error lines while SDL probes it; SDL
// reports the same failure through SDL_GetError, which the one log line of the mixer shows. The
// handler is set on the library SDL is about to load (dlopen hands both the same copy).
// A browser has no ALSA, and a web build no dlopen.
#if defined(__EMSCRIPTEN__)
void SilenceAlsaErrors() {}
#else
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void SilenceAlsaErrors() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;  // no ALSA: nothing to silence
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsa);
        return true;  // kept loaded: SDL uses the same copy
    }();
    (void)done;
}
#endif

class NullBackend : public AudioBackend {
public:
    bool pulls() const override { return false; }
    std::string name() const override { return "none"; }
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(int rate, AudioBackend::MixFn mix, std::string* why) {
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudio>(0, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    backend->mix = std::move(mix);
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = backend.get();
    // The mixer's format is asked for exactly; SDL converts to what the device takes.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!backend->device_) {
        if (why) *why = SDL_GetError();
        // The subsystem stays up, idle, until the process ends: quitting it here would wait for
        // SDL's device-watching thread to wake (it polls every 100 ms), and the first frame with it.
        backend->quit = false;
        return nullptr;
    }
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

std::unique_ptr<AudioBackend> OpenAudioFile(const std::filesystem::path& file, int rate, AudioBackend::MixFn mix,
                                            std::string* why) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (why) *why = "cannot write " + file.string();
        return nullptr;
    }
    return std::make_unique<FileAudio>(std::move(out), rate, std::move(mix));
}

std::unique_ptr<AudioBackend> NullAudio() { return std::make_unique<NullBackend>(); }

}  // namespace eng
