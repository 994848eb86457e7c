#pragma once
// A sound cue is a tiny synthesizer score: a few enveloped voices, rendered once to PCM.
// Cues are content (assets/sounds/cues.json), so the game ships no recorded audio.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

// JSON names: a cue has "notes", "volume", "loop", "length"; a note uses the field names
// below, except that glide_to is "to". Waves are "sine", "triangle", "square_soft", "noise".
enum class Waveform { sine, triangle, square_soft, noise };

struct CueNote {
    double start = 0;               // seconds from the start of the cue
    double duration = 0;            // seconds from note-on to note-off; the release follows
    double freq = 440;              // Hz; for noise the centre of its band-pass filter
    std::optional<double> glide_to; // Hz reached at note-off, sliding from freq
    Waveform wave = Waveform::sine;
    double attack = 0.005; // seconds to full level
    double decay = 0;      // seconds from full level down to sustain
    double sustain = 1;    // level held until note-off, 0..1
    double release = 0.05; // seconds from note-off to silence
    double volume = 1;     // 0..1
    double q = 1;          // noise only: filter sharpness (higher = narrower band)
    double tremolo_hz = 0; // slow volume wobble, for gentle machine hums
    double tremolo_depth = 0;
    int repeat = 1;   // the note is played this many times ...
    double every = 0; // ... this many seconds apart
};

struct SoundCue {
    std::vector<CueNote> notes;
    double volume = 1;
    bool loop = false;
    double length = 0; // loop period in seconds (loops only)
};

// Envelope times are never shorter than these when rendered, so no note can click.
inline constexpr double kMinAttack = 0.004;
inline constexpr double kMinRelease = 0.012;
// Rendered cues are scaled down if needed so that they never peak above this.
inline constexpr float kMaxCuePeak = 0.5f;

// Parses one cue; on failure returns nothing and sets error to "<field>: <reason>", e.g.
// "notes[2].wave: unknown waveform 'x'". Unknown fields are errors (a typo would otherwise
// be silently ignored); fields starting with '_' are comments and skipped. Frequencies are
// numbers in Hz or note names like "E5".
std::optional<SoundCue> parse_sound_cue(const nlohmann::json& j, std::string& error);

// "A4" -> 440, "C#5", "Bb3" ...; nothing if the name is not a note.
std::optional<double> note_frequency(std::string_view name);

// Seconds: for a loop its period; otherwise the end of the last note's release, when the cue
// falls silent by itself.
double cue_length(const SoundCue& cue);

// Mono PCM in [-kMaxCuePeak, kMaxCuePeak]. A loop renders exactly one period that repeats
// without a seam: notes running past the end wrap to the start, and its pitches are nudged
// (by at most half a cycle per period) to whole cycles per period, so a drone that overlaps
// itself at the seam stays in phase. Deterministic: noise comes from fixed seeds.
std::vector<float> render_cue(const SoundCue& cue, int sample_rate);

} // namespace lm
