#include "platform/sdl/mixer.h"

#include <SDL.h>

#include <span>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace lm::sdl {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA writes a screen of configuration errors while SDL
// looks for a device; the game says it in one line instead. ALSA is the library SDL loads by
// itself, so its message handler is set through the same library, if it is there at all.
void quiet_alsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL); // kept: SDL uses it
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignore_alsa_message);
}
#else
void quiet_alsa() {}
#endif

} // namespace

bool Mixer::open(int sample_rate) {
    close();
    quiet_alsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        started_audio_ = true;
    }
    {
        std::lock_guard lock(mutex_);
        voices_ = VoiceMix(sample_rate);
        sample_rate_ = sample_rate;
    }
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024; // ~21 ms at 48 kHz: short enough for a tap to feel immediate
    want.callback = &Mixer::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our mono float to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Mixer::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a running callback to return
        device_ = 0;
    }
    if (started_audio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started_audio_ = false;
    }
    std::lock_guard lock(mutex_);
    voices_ = VoiceMix(sample_rate_);
}

void Mixer::let_go() {
    if (device_ != 0) {
        // Once paused, SDL's audio thread plays silence and never calls fill() again.
        SDL_PauseAudioDevice(device_, 1);
        device_ = 0;
        started_audio_ = false;
    }
    std::lock_guard lock(mutex_);
    voices_ = VoiceMix(sample_rate_);
}

void Mixer::play(std::uint64_t voice, Pcm pcm, bool loop, float volume) {
    if (!is_open()) return;
    std::lock_guard lock(mutex_);
    voices_.play(voice, std::move(pcm), loop, volume);
}

void Mixer::stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    voices_.stop(voice);
}

void Mixer::stop_all() {
    std::lock_guard lock(mutex_);
    voices_.stop_all();
}

bool Mixer::playing(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return voices_.playing(voice);
}

void Mixer::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(bytes) / sizeof(float));
    std::lock_guard lock(mixer->mutex_);
    mixer->voices_.mix(out);
}

void Mixer::pause(bool on) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, on ? 1 : 0);
}

} // namespace lm::sdl
