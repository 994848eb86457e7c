/*
 * Turns a JSON cue definition into a checked SoundCue, and works out pitches and cue lengths.
 * parse_sound_cue checks the cue's own fields, then passes each list entry to parse_note; both
 * read through a CueReader that reports into the same error string. One bad note rejects the whole
 * cue. A loop's length is its stated period, while a one-shot's follows from its latest-ending
 * note.
 */
#include "engine/audio/sound_cue.h"

#include "engine/content/definition_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lm {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, Waveform>, 4> kWaveNames{{
    {"sine", Waveform::sine},
    {"triangle", Waveform::triangle},
    {"square_soft", Waveform::square_soft},
    {"noise", Waveform::noise},
}};

constexpr std::array<std::string_view, 4> kCueFields{"notes", "volume", "loop", "length"};
constexpr std::array<std::string_view, 15> kNoteFields{
    "start",   "duration", "freq", "to",         "wave",          "attack", "decay", "sustain",
    "release", "volume",   "q",    "tremolo_hz", "tremolo_depth", "repeat", "every"};

constexpr double kMaxFreq = 20000;
constexpr double kMaxLoopLength = 60;
// A cue is rendered into memory whole; a minute is about 11 MB of samples at 48 kHz. The
// game's cues last seconds; a note repeated a thousand times could otherwise last many hours.
constexpr double kMaxCueLength = 60;
constexpr int kMaxRepeat = 1000;

// The cue's own kinds of field on top of the shared reads.
class CueReader : public DefinitionReader {
  public:
    using DefinitionReader::DefinitionReader;

    // An absent key counts as success and leaves out untouched, so the default stands. A value
    // written as 3.0 is a floating-point number in JSON and is refused.
    bool integer(std::string_view key, int& out, int lo, int hi) {
        if (!has(key)) return true;
        const json& v = at(key);
        if (!v.is_number_integer()) return fail(key, "must be a whole number");
        // Read wide and compared before the cast, so a value too big for int is refused, not cut
        // down.
        const auto x = v.get<long long>();
        if (x < lo || x > hi) return fail(key, "must be between " + bounds(lo, hi));
        out = static_cast<int>(x);
        return true;
    }

    // Hz as a number, or a note name such as "C#5".
    bool frequency(std::string_view key, double& out) {
        // There is no presence test here, unlike the other reads, so callers check has() first.
        const json& v = at(key);
        if (v.is_string()) {
            const auto hz = note_frequency(v.get<std::string>());
            if (!hz) return fail(key, "unknown note '" + v.get<std::string>() + "'");
            out = *hz;
        } else if (v.is_number()) {
            out = v.get<double>();
        } else {
            return fail(key, "must be a number in Hz or a note name");
        }
        // The limits apply to note names as well as numbers. The negated form also refuses NaN,
        // for which both comparisons are false.
        if (!(out > 0 && out <= kMaxFreq)) return fail(key, "must be above 0 and at most 20000 Hz");
        return true;
    }

    bool waveform(std::string_view key, Waveform& out) {
        if (!has(key)) return true;
        const json& v = at(key);
        if (!v.is_string()) return fail(key, "must be a string");
        const auto text = v.get<std::string>();
        for (const auto& [name, wave] : kWaveNames) {
            if (name == text) {
                out = wave;
                return true;
            }
        }
        return fail(key, "unknown waveform '" + text + "'");
    }
};

std::optional<CueNote> parse_note(const json& j, const std::string& path, std::string& error) {
    if (!j.is_object()) {
        error = path + ": must be an object";
        return std::nullopt;
    }
    CueReader f(j, path, error);
    CueNote n;
    // Each read keeps only the first problem, so the reads can simply run in order.
    f.only(kNoteFields);
    if (!f.has("duration")) f.fail("duration", "missing");
    if (!f.has("freq")) f.fail("freq", "missing");
    // Leaving now protects the frequency read below, which needs its key to exist.
    if (!f.ok()) return std::nullopt;
    f.number("start", n.start, 0, kMaxLoopLength);
    f.number("duration", n.duration, 0, 60);
    // The range above admits 0, but the renderer divides by the duration to place a glide.
    if (f.ok() && n.duration <= 0) f.fail("duration", "must be above 0");
    f.frequency("freq", n.freq);
    if (f.has("to")) {
        double to = 0;
        if (f.frequency("to", to)) n.glide_to = to;
    }
    f.waveform("wave", n.wave);
    f.number("attack", n.attack, 0, 10);
    f.number("decay", n.decay, 0, 10);
    f.number("sustain", n.sustain, 0, 1);
    f.number("release", n.release, 0, 10);
    f.number("volume", n.volume, 0, 1);
    f.number("q", n.q, 0.1, 50);
    f.number("tremolo_hz", n.tremolo_hz, 0, 50);
    f.number("tremolo_depth", n.tremolo_depth, 0, 1);
    f.integer("repeat", n.repeat, 1, kMaxRepeat);
    f.number("every", n.every, 0, 60);
    // With no spacing, all the repeats would sound at the same moment.
    if (f.ok() && n.repeat > 1 && n.every <= 0) {
        f.fail("every", "must be above 0 when a note repeats");
    }
    if (!f.ok()) return std::nullopt;
    return n;
}

// When the last repeat has died away. Start 1, three repeats every 0.5, duration 0.2 and a release
// of 0.3 (if above the minimum) give 1 + 1 + 0.2 + 0.3 = 2.5 s. add_note raises short releases to
// the same minimum, so the two must agree for the tail to fit the buffer.
double note_end(const CueNote& n) {
    return n.start + (n.repeat - 1) * n.every + n.duration + std::max(n.release, kMinRelease);
}

} // namespace

// Takes a capital letter, an optional # or b, an optional minus and one octave digit; other text
// gives nullopt. "C#5" is semitone 1, so midi is 6 * 12 + 1 = 73 and the pitch 440 * 2^(4/12),
// about 554.4 Hz.
std::optional<double> note_frequency(std::string_view name) {
    // Semitones above C within an octave, for the letters A..G.
    constexpr std::array<int, 7> kLetterSemitone{9, 11, 0, 2, 4, 5, 7};
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kLetterSemitone[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    // A flat may take the semitone below 0: "Cb4" gives 5 * 12 - 1 = 59, the same as "B3".
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    bool negative = i < name.size() && name[i] == '-';
    if (negative) ++i;
    // The length test comes first, so "C#" is refused before name[i] could read past the end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<SoundCue> parse_sound_cue(const nlohmann::json& j, std::string& error) {
    error.clear();
    if (!j.is_object()) {
        error = "cue: must be an object";
        return std::nullopt;
    }
    CueReader f(j, "", error);
    SoundCue cue;
    f.only(kCueFields);
    f.number("volume", cue.volume, 0, 1);
    f.boolean("loop", cue.loop);
    f.number("length", cue.length, 0, kMaxLoopLength);
    // A loop must state a positive period and a one-shot must state none. The ok() guards skip
    // these rules once an earlier field has failed.
    if (f.ok() && cue.loop && !f.has("length")) f.fail("length", "a loop needs its period");
    if (f.ok() && cue.loop && cue.length <= 0) f.fail("length", "must be above 0");
    if (f.ok() && !cue.loop && f.has("length")) f.fail("length", "only a loop has a period");
    if (f.ok() && !f.has("notes")) f.fail("notes", "missing");
    if (!f.ok()) return std::nullopt;

    const json& notes = j.at("notes");
    if (!notes.is_array() || notes.empty()) {
        f.fail("notes", "must be a non-empty list");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::string path = "notes[" + std::to_string(i) + "]";
        auto note = parse_note(notes[i], path, error);
        if (!note) return std::nullopt;
        // In a loop only the last start must lie inside the period, since the renderer folds the
        // tail back to the beginning. With a 4 s period, start 1 and every 1, three repeats last
        // start at 3 and pass; four reach 4 and are refused.
        const double last_start = note->start + (note->repeat - 1) * note->every;
        if (cue.loop && last_start >= cue.length) {
            error = path + ".start: starts after the loop's period";
            return std::nullopt;
        }
        // Testing each note is enough to bound the cue, whose length is the largest note end.
        if (!cue.loop && note_end(*note) > kMaxCueLength) {
            error = path + ": the cue would last " +
                    std::to_string(static_cast<int>(note_end(*note))) +
                    " s; a cue lasts at most 60 s";
            return std::nullopt;
        }
        cue.notes.push_back(*note);
    }
    return cue;
}

// A one-shot without notes gives 0. Notes may be in any order, because the latest end wins, not
// the last entry.
double cue_length(const SoundCue& cue) {
    if (cue.loop) return cue.length;
    double end = 0;
    for (const CueNote& n : cue.notes)
        end = std::max(end, note_end(n));
    return end;
}

} // namespace lm
