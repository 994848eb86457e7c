#pragma once
// The sum of the playing voices, one mono block at a time. No device here: the SDL mixer
// calls this from its audio callback, and tests call it directly.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lm::sdl {

using Pcm = std::shared_ptr<const std::vector<float>>;

// Passes quiet signals unchanged and bends loud sums smoothly towards kLimitCeiling, so
// several voices together never clip.
inline constexpr float kLimitKnee = 0.6f;
inline constexpr float kLimitCeiling = 0.98f;
float soft_limit(float x);

class VoiceMix {
  public:
    // A stopped voice fades out over fade_seconds instead of cutting off with a click, and a
    // started one fades in over a quarter of that (a loop may begin mid-waveform).
    explicit VoiceMix(int sample_rate = 48000, double fade_seconds = 0.015);

    // Starts pcm on this voice; a voice already playing fades out while the new one starts
    // from the beginning. An empty pcm just stops the voice.
    void play(std::uint64_t voice, Pcm pcm, bool loop, float volume);
    void stop(std::uint64_t voice);
    void stop_all();

    // True from play until the voice ends by itself or is stopped (its fade is not counted).
    bool playing(std::uint64_t voice) const;
    // Voices still producing sound, fading ones included.
    std::size_t sounding() const { return voices_.size(); }
    int fade_frames() const { return fade_frames_; }
    int fade_in_frames() const { return fade_in_frames_; }

    // Overwrites out with the next frames of all voices, limited.
    void mix(std::span<float> out);

  private:
    struct Voice {
        std::uint64_t id;
        Pcm pcm;
        std::size_t pos = 0;
        bool loop = false;
        float volume = 1;
        int fade_left = -1; // frames left of the stop fade; -1 while not stopping
        int fade_in = 0;    // frames played of the start fade
    };
    // Adds one voice into out; false once it has finished.
    bool render(Voice& v, std::span<float> out) const;

    std::vector<Voice> voices_;
    int fade_frames_;
    int fade_in_frames_;
};

} // namespace lm::sdl
