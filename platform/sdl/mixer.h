#pragma once
// Sound output through SDL: voices are mixed in the audio callback (see VoiceMix).
#include "platform/sdl/cue_bank.h"
#include "platform/sdl/voice_mix.h"

#include <cstdint>
#include <mutex>

namespace lm::sdl {

class Mixer {
  public:
    Mixer() = default;
    ~Mixer() { close(); }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output device (mono float; SDL converts for the hardware). Returns
    // false, leaving the game silent, when there is no audio device. Works with
    // SDL_AUDIODRIVER=dummy.
    bool open(int sample_rate = 48000);
    void close();
    // For a game that is quitting: the device stops calling into the mixer at once and is
    // left to close with the process. A proper close waits for the device to play out what
    // it holds, tens of milliseconds the player only sees as a slow exit.
    void let_go();
    bool is_open() const { return device_ != 0; }
    int sample_rate() const { return sample_rate_; }

    // While closed these do nothing: a silent game keeps no voices.
    void play(std::uint64_t voice, Pcm pcm, bool loop, float volume);
    void stop(std::uint64_t voice);
    void stop_all();
    bool playing(std::uint64_t voice) const;
    // Holds the output (the window is minimized): voices keep their place and go on after.
    void pause(bool on);

  private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_; // guards voices_ between the game and the audio thread
    VoiceMix voices_;
    std::uint32_t device_ = 0;
    bool started_audio_ = false; // whether open() initialised SDL's audio subsystem
    int sample_rate_ = 48000;
};

} // namespace lm::sdl
