/*
 * Feeds voices with known samples into VoiceMix, pulls blocks out and checks single frames against
 * positions and gains worked out from the sample rate and fade time. Each block pulled moves the
 * voices on, so the order of play, stop and mix calls is part of every expectation. One test runs
 * a Mixer on SDL's dummy driver, where an audio thread does the pulling, so it has to wait for
 * results. The last test checks that CueBank reuses the samples it has rendered.
 */
#include "platform/sdl/mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <thread>

namespace lm::sdl {
namespace {

// With every sample equal, an output frame is just value times gain, so fades can be read straight
// off the mix.
Pcm constant(float value, std::size_t frames) {
    return std::make_shared<const std::vector<float>>(frames, value);
}

// 0, 1, 2 ... scaled: every position in the buffer is recognisable.
Pcm ramp(std::size_t frames, float step = 1e-4f) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = static_cast<float>(i) * step;
    return std::make_shared<const std::vector<float>>(std::move(v));
}

std::vector<float> mix(VoiceMix& m, std::size_t frames) {
    std::vector<float> out(frames, 123.0f); // stale data must be overwritten
    m.mix(out);
    return out;
}

TEST(SoftLimit, PassesQuietSignalsAndNeverReachesFullScale) {
    for (float x : {0.0f, 0.1f, -0.3f, kLimitKnee, -kLimitKnee})
        EXPECT_EQ(soft_limit(x), x);
    float previous = soft_limit(kLimitKnee);
    // Growing by 5% a step reaches 50 in few steps while still sampling densely just above the
    // knee, where the curve starts to bend.
    for (float x = kLimitKnee + 0.01f; x < 50; x *= 1.05f) {
        const float y = soft_limit(x);
        EXPECT_GT(y, previous - 1e-7f) << x; // keeps rising (or saturates), never folds back
        EXPECT_LE(y, kLimitCeiling) << x;
        EXPECT_EQ(soft_limit(-x), -y);
        previous = y;
    }
    EXPECT_LE(soft_limit(1e30f), 1.0f);
}

TEST(VoiceMix, StartsWithAShortFadeIn) {
    VoiceMix m(48000, 0.004); // 192-frame stop fade, 48-frame start fade
    const int fade_in = m.fade_in_frames();
    ASSERT_EQ(fade_in, 48);
    m.play(1, constant(0.4f, 1000), true, 1.0f);
    const auto out = mix(m, 100);
    EXPECT_EQ(out[0], 0.0f);
    // The gain climbs by 1/48 a frame from zero, so each step is 0.4 / 48, about 0.0083, and frame
    // 48 is the first at full level.
    for (int i = 1; i < fade_in; ++i)
        EXPECT_NEAR(out[i] - out[i - 1], 0.4f / fade_in, 1e-6);
    EXPECT_FLOAT_EQ(out[fade_in], 0.4f);
}

TEST(VoiceMix, AddsTwoVoicesWithTheirVolumes) {
    VoiceMix m(48000, 0.0001); // 5-frame stop fade, 1-frame start fade
    m.play(1, constant(0.2f, 100), false, 1.0f);
    m.play(2, constant(0.4f, 50), false, 0.5f);
    const auto out = mix(m, 120);
    // 0.2 * 1.0 + 0.4 * 0.5 = 0.4. Frame 0 is left out because the one-frame start fade still
    // silences it.
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    EXPECT_FLOAT_EQ(out[49], 0.4f);
    EXPECT_FLOAT_EQ(out[50], 0.2f); // the short one ended
    // A voice that runs out keeps its full level up to its last sample; the stop fade plays no
    // part here.
    EXPECT_FLOAT_EQ(out[99], 0.2f);
    EXPECT_FLOAT_EQ(out[100], 0.0f);
    EXPECT_FALSE(m.playing(1));
    EXPECT_EQ(m.sounding(), 0u);
}

TEST(VoiceMix, LoopsWrapAroundAcrossBlocks) {
    VoiceMix m(48000, 0.0001);
    m.play(1, ramp(10, 0.01f), true, 1.0f);
    // Leaves the voice at position 7 of 10, so the next block has to cross the loop point.
    mix(m, 7);
    const auto out = mix(m, 7); // positions 7, 8, 9, 0, 1, 2, 3
    EXPECT_FLOAT_EQ(out[2], 0.09f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    EXPECT_FLOAT_EQ(out[6], 0.03f);
    EXPECT_TRUE(m.playing(1));
}

TEST(VoiceMix, PlayingAgainRestartsFromTheBeginningWhileTheOldOneFadesOut) {
    VoiceMix m(48000, 0.001); // 48-frame fade
    m.play(1, ramp(10000), false, 1.0f);
    mix(m, 1000);
    m.play(1, ramp(10000), false, 1.0f);
    EXPECT_TRUE(m.playing(1));
    // sounding() counts the replaced voice while it fades, whereas playing(1) speaks for the new
    // one.
    EXPECT_EQ(m.sounding(), 2u);
    const auto out = mix(m, 200);
    // First frame: the new voice, silent as it fades in, plus the old one still at full level.
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    // After the fade only the restarted voice is left, at its own position.
    EXPECT_FLOAT_EQ(out[150], 150e-4f);
    EXPECT_EQ(m.sounding(), 1u);
}

TEST(VoiceMix, StopFadesOutInsteadOfCutting) {
    VoiceMix m(48000, 0.001);
    const int fade = m.fade_frames();
    ASSERT_EQ(fade, 48);
    m.play(1, constant(0.5f, 10000), true, 1.0f);
    mix(m, 100); // past the start fade
    m.stop(1);
    // A stopped voice no longer counts as playing, even though its fade has yet to be mixed.
    EXPECT_FALSE(m.playing(1));
    const auto out = mix(m, 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    for (int i = 1; i < fade; ++i) {
        EXPECT_LT(out[i], out[i - 1]);
        // A linear fade drops 0.5 / 48 a frame, about 0.0104; a larger drop would be heard as a
        // click.
        EXPECT_LE(out[i - 1] - out[i], 0.5f / fade + 1e-6f);
    }
    EXPECT_EQ(out[fade], 0.0f);
    EXPECT_EQ(m.sounding(), 0u);
}

TEST(VoiceMix, StopAllSilencesEveryVoiceAndUnknownVoicesAreIgnored) {
    VoiceMix m(48000, 0.001);
    m.stop(42);
    m.play(1, constant(0.3f, 1000), true, 1.0f);
    m.play(2, constant(0.3f, 1000), true, 1.0f);
    // A null sample buffer must not register a voice.
    m.play(3, nullptr, true, 1.0f);
    EXPECT_FALSE(m.playing(3));
    m.stop_all();
    EXPECT_FALSE(m.playing(1));
    EXPECT_FALSE(m.playing(2));
    const auto out = mix(m, 100);
    // Frame 99 lies well past the 48-frame fade.
    EXPECT_EQ(out[99], 0.0f);
}

TEST(VoiceMix, ManyLoudVoicesNeverExceedFullScale) {
    VoiceMix m(48000);
    // Twelve voices at 0.5 add up to 6.0, far above full scale, so the limiter has to act.
    for (std::uint64_t v = 0; v < 12; ++v)
        m.play(v, constant(0.5f, 480), true, 1.0f);
    const auto out = mix(m, 960);
    const float top = std::accumulate(out.begin(), out.end(), 0.0f,
                                      [](float a, float x) { return std::max(a, std::abs(x)); });
    EXPECT_LE(top, 1.0f);
    EXPECT_GT(top, kLimitKnee); // limited, not muted
}

TEST(VoiceMix, RapidRestartsDoNotPileUpVoices) {
    VoiceMix m(48000);
    // Nothing is mixed between restarts, so no replaced voice gets the chance to fade out; play()
    // itself has to keep the count down.
    for (int i = 0; i < 100; ++i)
        m.play(1, constant(0.1f, 48000), false, 1.0f);
    EXPECT_LE(m.sounding(), 2u);
}

TEST(Mixer, PlaysThroughTheDummyDriver) {
    // SDL reads this when audio starts up, so it must be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    ASSERT_TRUE(mixer.open(48000)) << SDL_GetError();
    EXPECT_TRUE(mixer.is_open());
    mixer.play(1, constant(0.1f, 2400), false, 0.5f); // 50 ms
    mixer.play(2, constant(0.1f, 4800), true, 0.5f);
    EXPECT_TRUE(mixer.playing(1));
    // The audio thread consumes the short voice; the loop keeps going until stopped.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a stalled audio thread into a failed check instead of a hang.
    while (mixer.playing(1) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_TRUE(mixer.playing(2));
    mixer.stop(2);
    EXPECT_FALSE(mixer.playing(2));
    mixer.close();
    EXPECT_FALSE(mixer.is_open());
    mixer.play(3, constant(0.1f, 10), false, 1.0f); // closed: silently ignored
    EXPECT_FALSE(mixer.playing(3));
}

TEST(CueBank, RendersEachCueOnce) {
    SoundCue cue;
    CueNote tick;
    tick.duration = 0.05;
    tick.freq = 880;
    cue.notes.push_back(tick);
    CueBank bank;
    const Pcm& first = bank.pcm("tick", cue, 48000);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->empty());
    // Comparing pointers proves the samples were reused, not rendered again with equal values.
    EXPECT_EQ(bank.pcm("tick", cue, 48000).get(), first.get());
    EXPECT_NE(bank.pcm("tick", cue, 44100).get(), first.get());
    // One entry per sample rate; the repeated 48000 request added none.
    EXPECT_EQ(bank.size(), 2u);
}

} // namespace
} // namespace lm::sdl
