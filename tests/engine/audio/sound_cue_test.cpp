/*
 * Turns JSON cue definitions into sound samples and judges them by numbers: text goes through
 * parse_sound_cue, the cue through cue_length and render_cue, and the samples through peak for
 * loudness and largest_step for clicks. The earlier tests write small cues in place, each aimed at
 * one rule. The GameCues tests put the game's own cue file through the same path, reading it
 * afresh for each test, so no test depends on another having run.
 */
#include "engine/audio/sound_cue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace lm {
namespace {

using nlohmann::json;

// Samples per second, so a time becomes an index by multiplying: 0.1 s is sample 4800. It is an
// int, so kRate / 10 is whole-number division.
constexpr int kRate = 48000;

// A helper that returns a value cannot use ASSERT, so a bad cue is recorded as a failure with the
// parser's reason and the caller goes on with a default cue. Callers that index into notes must
// check its size first.
SoundCue parse_or_fail(const json& j) {
    std::string error;
    auto cue = parse_sound_cue(j, error);
    EXPECT_TRUE(cue) << error;
    return cue.value_or(SoundCue{});
}

// The sign is dropped, so a deep trough counts as much as a high crest; an empty list gives 0.
// Callers measure part of a sound by passing a copied range.
float peak(const std::vector<float>& pcm) {
    float p = 0;
    for (float x : pcm)
        p = std::max(p, std::abs(x));
    return p;
}

// The largest step between neighbouring samples in [from, to).
float largest_step(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
    float step = 0;
    // Each sample is compared with the one before it, so the index begins at 1 at the lowest, and
    // an end past the data is cut back. The step from the last sample round to the first is not
    // included; loop tests compare those two themselves.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, pcm.size()); ++i)
        step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
    return step;
}

TEST(ParseSoundCue, ErrorsNameTheFieldAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are matched in full. The note with duration 0 and no freq expects the missing field
    // to be reported before the bad value. The 60000 s come from 999 gaps of 60 s plus a last note
    // of 60 s. In the final case the fourth repeat starts at 0.5 + 3 * 0.5 = 2.0, and a start
    // equal to the period is already too late.
    const Case cases[] = {
        {R"([1, 2])", "cue: must be an object"},
        {R"({})", "notes: missing"},
        {R"({"notes": []})", "notes: must be a non-empty list"},
        {R"({"notes": [{"duration": 0.1, "freq": 440}], "volume": 2})",
         "volume: must be between 0 and 1"},
        {R"({"notes": [{"duration": 0.1, "freq": 440}], "loop": true})",
         "length: a loop needs its period"},
        {R"({"notes": [{"duration": 0.1, "freq": 440}], "length": 2})",
         "length: only a loop has a period"},
        {R"({"notes": [{"duration": 0.1, "freq": 440}], "lenght": 2})", "lenght: unknown field"},
        {R"({"notes": [{"duration": 0.1, "freq": 440}, {"duration": 0.1, "freq": 440},
             {"duration": 0.1, "freq": 440, "wave": "x"}]})",
         "notes[2].wave: unknown waveform 'x'"},
        {R"({"notes": [{"freq": 440}]})", "notes[0].duration: missing"},
        {R"({"notes": [{"duration": 0}], "volume": 0.5})", "notes[0].freq: missing"},
        {R"({"notes": [{"duration": 0, "freq": 440}]})", "notes[0].duration: must be above 0"},
        {R"({"notes": [{"duration": 0.1, "freq": "H4"}]})", "notes[0].freq: unknown note 'H4'"},
        {R"({"notes": [{"duration": 0.1, "freq": true}]})",
         "notes[0].freq: must be a number in Hz or a note name"},
        {R"({"notes": [{"duration": 0.1, "freq": 440, "to": -3}]})",
         "notes[0].to: must be above 0 and at most 20000 Hz"},
        {R"({"notes": [{"duration": 0.1, "freq": 440, "atack": 0.1}]})",
         "notes[0].atack: unknown field"},
        // Each field within its limits, but the note repeated for many hours.
        {R"({"notes": [{"duration": 60, "freq": 440, "repeat": 1000, "every": 60}]})",
         "notes[0]: the cue would last 60000 s; a cue lasts at most 60 s"},
        {R"({"notes": [{"duration": 0.1, "freq": 440, "repeat": 3}]})",
         "notes[0].every: must be above 0 when a note repeats"},
        {R"({"notes": [{"duration": 0.1, "freq": 440, "repeat": 1.5}]})",
         "notes[0].repeat: must be a whole number"},
        {R"({"notes": [{"duration": 0.1, "freq": 440, "start": 0.5, "repeat": 4, "every": 0.5}],
             "loop": true, "length": 2})",
         "notes[0].start: starts after the loop's period"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the one before cannot make this one
        // pass.
        std::string error;
        EXPECT_FALSE(parse_sound_cue(json::parse(c.text), error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ParseSoundCue, ReadsEveryFieldAndSkipsComments) {
    // The values differ from one another where they could be mixed up, and "_about" must be passed
    // over although other unknown keys are errors.
    const SoundCue cue = parse_or_fail(json::parse(R"({
        "_about": "a test cue", "volume": 0.5, "loop": true, "length": 2,
        "notes": [{"start": 0.25, "duration": 0.5, "freq": "A4", "to": 660, "wave": "triangle",
                   "attack": 0.01, "decay": 0.2, "sustain": 0.4, "release": 0.3, "volume": 0.7,
                   "q": 3, "tremolo_hz": 4, "tremolo_depth": 0.5, "repeat": 3, "every": 0.5}]})"));
    ASSERT_EQ(cue.notes.size(), 1u);
    const CueNote& n = cue.notes[0];
    EXPECT_TRUE(cue.loop);
    EXPECT_DOUBLE_EQ(cue.length, 2);
    EXPECT_DOUBLE_EQ(cue.volume, 0.5);
    EXPECT_DOUBLE_EQ(n.start, 0.25);
    EXPECT_DOUBLE_EQ(n.freq, 440);
    // The glide target is optional, so the test must stop here if it is absent; the next line
    // dereferences it.
    ASSERT_TRUE(n.glide_to);
    EXPECT_DOUBLE_EQ(*n.glide_to, 660);
    EXPECT_EQ(n.wave, Waveform::triangle);
    EXPECT_DOUBLE_EQ(n.sustain, 0.4);
    EXPECT_DOUBLE_EQ(n.q, 3);
    EXPECT_EQ(n.repeat, 3);
    EXPECT_DOUBLE_EQ(n.every, 0.5);
}

// Each semitone multiplies the pitch by 2^(1/12), counted from A4 = 440 Hz. C4 lies 9 semitones
// below: 440 * 2^(-9/12) = 261.626. C-1 lies 69 below and shows that a negative octave is read.
TEST(NoteFrequency, NamesMapToEqualTemperament) {
    EXPECT_DOUBLE_EQ(*note_frequency("A4"), 440);
    EXPECT_NEAR(*note_frequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(*note_frequency("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(*note_frequency("Bb3"), 233.082, 1e-3);
    EXPECT_DOUBLE_EQ(*note_frequency("A#4"), *note_frequency("Bb4"));
    EXPECT_NEAR(*note_frequency("C-1"), 8.176, 1e-3);
    // Refused are a missing octave, a letter outside A to G, a small letter, a two-digit octave
    // and an unknown accidental.
    for (const char* bad : {"", "A", "H4", "a4", "A44", "A#", "Ax4"}) {
        EXPECT_FALSE(note_frequency(bad)) << bad;
    }
}

TEST(CueLength, EndsWithTheLastReleaseOfTheLastRepeat) {
    const SoundCue cue = parse_or_fail(json::parse(R"({"notes": [
        {"start": 0, "duration": 1.0, "freq": 440, "release": 0.2},
        {"start": 0.5, "duration": 0.1, "freq": 440, "release": 0.3, "repeat": 3, "every": 0.25}]})"));
    // The second note's last repeat starts at 1.0 and ends 0.1 + 0.3 later.
    EXPECT_DOUBLE_EQ(cue_length(cue), 1.4);
    // A cue that does not loop has one sample more than its length in steps, so the end point
    // itself is rendered: 67200 + 1 here.
    EXPECT_EQ(render_cue(cue, kRate).size(), static_cast<std::size_t>(1.4 * kRate) + 1);
}

TEST(CueLength, CountsTheShortestAllowedReleaseAndIsThePeriodForLoops) {
    const SoundCue dry =
        parse_or_fail(json::parse(R"({"notes": [{"duration": 0.5, "freq": 440, "release": 0}]})"));
    // A release of 0 is raised to kMinRelease, and the length has to include that added tail.
    EXPECT_DOUBLE_EQ(cue_length(dry), 0.5 + kMinRelease);
    const SoundCue loop = parse_or_fail(
        json::parse(R"({"loop": true, "length": 3, "notes": [{"duration": 0.5, "freq": 440}]})"));
    EXPECT_DOUBLE_EQ(cue_length(loop), 3);
}

TEST(RenderCue, LoudContentIsTurnedDownToTheCeiling) {
    // Four full-volume square waves in unison would sum to 4.
    const SoundCue cue = parse_or_fail(json::parse(R"({"volume": 1, "notes": [
        {"duration": 0.2, "freq": 220, "wave": "square_soft"},
        {"duration": 0.2, "freq": 220, "wave": "square_soft"},
        {"duration": 0.2, "freq": 220, "wave": "square_soft"},
        {"duration": 0.2, "freq": 220, "wave": "square_soft"}]})"));
    const auto pcm = render_cue(cue, kRate);
    EXPECT_LE(peak(pcm), kMaxCuePeak);
    // The lower bound catches a cue turned down much further than the ceiling asks.
    EXPECT_GT(peak(pcm), 0.45f);
}

TEST(RenderCue, HardEdgedNotesStillStartAndEndSoftly) {
    // Zero attack and release are asked for; a click would be a step of ~0.4.
    const SoundCue cue = parse_or_fail(json::parse(R"({"notes": [
        {"start": 0.1, "duration": 0.1, "freq": 110, "wave": "square_soft", "attack": 0,
         "release": 0, "volume": 0.8}]})"));
    const auto pcm = render_cue(cue, kRate);
    const auto start = static_cast<std::size_t>(0.1 * kRate);
    // Sample 4799 lies just before the note and must be exactly zero, as nothing else sounds
    // there.
    EXPECT_EQ(pcm[start - 1], 0.0f);
    EXPECT_LT(largest_step(pcm, start - 10, start + 400), 0.08f);
    const auto off = static_cast<std::size_t>(0.2 * kRate);
    // The range runs from just before note-off to the last sample, so it takes in the whole
    // release.
    EXPECT_LT(largest_step(pcm, off - 10, pcm.size()), 0.08f);
    EXPECT_LT(std::abs(pcm.back()), 1e-3f);
}

TEST(RenderCue, LoopSeamIsSmoothEvenForADroneThatDoesNotFitThePeriod) {
    // 201 Hz makes 301.5 cycles in 1.5 s: left alone, the drone's tail (wrapped to the start)
    // would meet its own head in opposite phase and cancel in the middle of the crossfade.
    const SoundCue cue = parse_or_fail(json::parse(R"({"loop": true, "length": 1.5, "notes": [
        {"start": 0, "duration": 1.5, "freq": 201, "attack": 0.2, "release": 0.2,
         "volume": 0.5}]})"));
    const auto pcm = render_cue(cue, kRate);
    // A loop has no extra end sample: its last sample is followed by its first, and one more would
    // lengthen the period.
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(1.5 * kRate));
    const float inner = largest_step(pcm, 0, pcm.size());
    // Playback steps from the last sample to the first, so that step may be hardly larger than the
    // largest one inside the loop.
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), inner * 1.05f);
    // Tail and head add up in phase: the level holds through the crossfade (around 0.1 s).
    EXPECT_GT(peak({pcm.begin() + kRate * 9 / 100, pcm.begin() + kRate * 11 / 100}), 0.45f);
}

TEST(RenderCue, LoopNotesRunningPastTheEndWrapToTheStart) {
    const SoundCue cue = parse_or_fail(json::parse(R"({"loop": true, "length": 1.0, "notes": [
        {"start": 0.9, "duration": 0.3, "freq": 300, "volume": 0.5}]})"));
    // The note is held until 1.2 s, so at least its last 0.2 s must land at the start of the loop.
    const auto pcm = render_cue(cue, kRate);
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(kRate));
    EXPECT_GT(peak({pcm.begin(), pcm.begin() + kRate / 10}), 0.2f);                 // 0.0 .. 0.1 s
    EXPECT_EQ(peak({pcm.begin() + kRate / 2, pcm.begin() + kRate * 8 / 10}), 0.0f); // silent
}

TEST(RenderCue, NoiseIsDeterministicAndRepeatsAreIndependent) {
    const SoundCue cue = parse_or_fail(json::parse(R"({"notes": [
        {"duration": 0.05, "freq": 1500, "wave": "noise", "repeat": 2, "every": 0.1}]})"));
    const auto a = render_cue(cue, kRate);
    // Two renders must match sample for sample, so noise may not depend on a clock or on state
    // kept between calls.
    EXPECT_EQ(a, render_cue(cue, kRate));
    EXPECT_GT(peak(a), 0.05f);
    const std::size_t gap = kRate / 10, n = kRate / 20;
    // The second repeat starts 4800 samples after the first; their 2400 held samples must differ,
    // or the noise would sound like a copy.
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + n, a.begin() + gap));
}

TEST(RenderCue, GlideReachesItsTargetPitchAtNoteOff) {
    const SoundCue cue = parse_or_fail(json::parse(R"({"notes": [
        {"duration": 1.0, "freq": 200, "to": 400, "volume": 0.5}]})"));
    const auto pcm = render_cue(cue, kRate);
    // Over the glide's last 0.1 s the pitch averages 390 Hz: 78 zero crossings.
    int crossings = 0;
    // Starting at sample 43200 keeps i - 1 in range. Each cycle crosses zero twice, so 39 cycles
    // give 78; a note stuck at 200 Hz would give about 40.
    for (std::size_t i = kRate * 9 / 10; i < static_cast<std::size_t>(kRate); ++i)
        crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
    EXPECT_NEAR(crossings, 78, 3);
}

TEST(RenderCue, ALongSteadyNoteIsItsFormulaToTheLastSample) {
    // Twenty seconds of a held tone with a wobble, sample by sample against the closed form:
    // rendering steps its waves and envelope from sample to sample, and any drift would show.
    const SoundCue cue = parse_or_fail(json::parse(R"({"notes": [
        {"duration": 20, "freq": 440.5, "attack": 0.3, "release": 0.4, "volume": 0.4,
         "tremolo_hz": 3.3, "tremolo_depth": 0.5}]})"));
    const auto pcm = render_cue(cue, kRate);
    // 20.4 has no exact binary form, so the product may fall just under 979200; without ceil the
    // cast could then lose a sample.
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(std::ceil(20.4 * kRate)) + 1);
    const double pi = 3.14159265358979323846;
    // A half cosine from 0 to 1, with 0.5 at the middle; the clamp holds it flat outside that
    // range.
    const auto smooth = [pi](double x) {
        return 0.5 - 0.5 * std::cos(pi * std::clamp(x, 0.0, 1.0));
    };
    double worst = 0;
    for (std::size_t j = 0; j < pcm.size(); ++j) {
        const double t = static_cast<double>(j) / kRate;
        // Rises over 0.3 s, holds at 1 until 20 s, then falls over 0.4 s: at 20.2 s the level is
        // 0.5.
        const double level = t < 0.3 ? smooth(t / 0.3) : t < 20 ? 1 : 1 - smooth((t - 20) / 0.4);
        // With depth 0.5 the factor swings between 1 and 0.5, starting at 1.
        const double wobble = 1 - 0.5 * (0.5 - 0.5 * std::cos(2 * pi * 3.3 * t));
        const double expected = 0.4 * level * wobble * std::sin(2 * pi * 440.5 * t);
        worst = std::max(worst, std::abs(pcm[j] - expected));
    }
    // Only the worst error is checked, once, instead of one expectation for each of nearly a
    // million samples.
    EXPECT_LT(worst, 1e-6);
}

// Every cue the game plays: parses, is quiet, starts softly and loops without a seam.
class GameCues : public ::testing::Test {
  protected:
    static json load() {
        std::ifstream in(std::string(LM_ASSET_DIR) + "/sounds/cues.json");
        EXPECT_TRUE(in) << "assets/sounds/cues.json";
        // A missing file is recorded as a failure and gives an empty object, so the tests still
        // run without parsing a bad stream.
        return in ? json::parse(in) : json::object();
    }
    const json cues_ = load();
};

TEST_F(GameCues, EveryCueTheStagesNameIsThere) {
    for (const char* name : {"click", "tsk", "End", "Bgs", "Crane", "TBack", "TReverse", "Hmr",
                             "cmtDrop", "MachinS", "wtrP", "MS", "rub"}) {
        EXPECT_TRUE(cues_.contains(name)) << name;
    }
}

TEST_F(GameCues, EveryCueParsesAndStaysQuietAndSmooth) {
    for (const auto& [name, definition] : cues_.items()) {
        SCOPED_TRACE(name);
        std::string error;
        const auto cue = parse_sound_cue(definition, error);
        // Ends the whole test at the first cue that fails to parse, so cues after it are not
        // checked in that run.
        ASSERT_TRUE(cue) << error;
        const auto pcm = render_cue(*cue, kRate);
        ASSERT_FALSE(pcm.empty());
        EXPECT_LE(peak(pcm), kMaxCuePeak);
        EXPECT_GT(peak(pcm), 0.02f) << "inaudible";
        if (cue->loop) {
            // A loop may begin mid-drone (the mixer fades it in); it must not jump at its seam.
            const float inner = largest_step(pcm, 0, pcm.size());
            // The small fixed allowance matters for very quiet loops, where 5% of the largest
            // inner step is next to nothing.
            EXPECT_LE(std::abs(pcm.front() - pcm.back()), inner * 1.05f + 1e-4f);
        } else {
            // A cue played once has silence on both sides, so both its ends must be close to zero.
            EXPECT_LT(std::abs(pcm.front()), 1e-3f);
            EXPECT_LT(std::abs(pcm.back()), 1e-3f);
        }
    }
}

TEST_F(GameCues, LengthsFitTheirUse) {
    struct Expect {
        const char* name;
        bool loop;
        double min_s, max_s;
    };
    // Limits are in seconds and inclusive; for a loop they apply to its period.
    const Expect expects[] = {
        {"click", false, 0.01, 0.15}, {"tsk", false, 0.1, 0.8},   {"End", false, 1.2, 2.0},
        {"cmtDrop", true, 0.5, 2}, {"Bgs", true, 8, 16},       {"Crane", true, 0.5, 8},
        {"TBack", true, 0.5, 8},      {"TReverse", true, 0.5, 4}, {"Hmr", true, 0.3, 4},
        {"MachinS", true, 0.5, 8},    {"wtrP", true, 0.5, 8},     {"MS", true, 0.5, 8},
        {"rub", true, 0.5, 4},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        std::string error;
        // A name missing from the file becomes an empty object, which fails to parse and is
        // reported under that name.
        const auto cue = parse_sound_cue(cues_.value(e.name, json::object()), error);
        ASSERT_TRUE(cue) << error;
        EXPECT_EQ(cue->loop, e.loop);
        EXPECT_GE(cue_length(*cue), e.min_s);
        EXPECT_LE(cue_length(*cue), e.max_s);
    }
}

} // namespace
} // namespace lm
