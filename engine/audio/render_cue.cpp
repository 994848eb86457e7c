// Synthesis of a SoundCue into PCM: enveloped oscillators and band-passed noise, summed.
#include "engine/audio/sound_cue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lm {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Deterministic white noise in [-1, 1]; each note has its own fixed seed.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

  private:
    std::uint64_t state_;
};

// Band-pass state-variable filter (trapezoidal form: stays stable while its centre glides).
class BandPass {
  public:
    double process(double x, double centre_hz, double q, double sample_rate) {
        const double fc = std::clamp(centre_hz, 20.0, 0.45 * sample_rate);
        if (fc != fc_ || q != q_) { // a gliding centre only: the tangent is costly
            fc_ = fc;
            q_ = q;
            const double g = std::tan(std::numbers::pi * fc / sample_rate);
            k_ = 1.0 / q;
            a1_ = 1.0 / (1.0 + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        }
        const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return k * v1; // unity gain at the centre
    }

  private:
    double ic1_ = 0, ic2_ = 0;
    double fc_ = -1, q_ = -1, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
};

// Gain that gives band-passed white noise about the same loudness whatever its band, so a
// noise note's volume means the same as a tone's.
double noise_gain(double centre_hz, double q, double sample_rate) {
    const double bandwidth = std::max(1.0, centre_hz / q) * std::numbers::pi / 2;
    const double white_rms = 1 / std::sqrt(3.0);
    const double passed_rms = white_rms * std::sqrt(std::min(1.0, bandwidth / (sample_rate / 2)));
    return 0.5 / passed_rms; // a sine of amplitude 1 has rms 0.71; noise peaks run higher
}

// 0 up to x = 0, 1 from x = 1, an S-curve between. The flat ends are most of every note, so
// they skip the cosine (whose values there are exactly 0 and 1 anyway).
double smooth_step(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Level while the key is held: a rounded rise, then a rounded fall to the sustain level.
double held_level(const CueNote& n, double attack, double t) {
    if (t < attack) return smooth_step(t / attack);
    if (n.decay <= 0) return n.sustain;
    return 1 - (1 - n.sustain) * smooth_step((t - attack) / n.decay);
}

// cos(a + j b) and sin(a + j b) for j = 0, 1, 2, ... in turn: a rotation a step instead of a
// cosine or sine from the library each sample, which was most of a cue's rendering (the
// title's music is over half a million samples). Seeded from the library at the first j and
// every 256 steps after, so rounding never builds up: the values stay within 1e-13 of it.
class Rotor {
  public:
    Rotor(double a, double b) : a_(a), b_(b), cb_(std::cos(b)), sb_(std::sin(b)) {}
    void at(std::size_t j) {
        if (j == next_ && j % 256 != 0) {
            const double c = c_ * cb_ - s_ * sb_;
            s_ = s_ * cb_ + c_ * sb_;
            c_ = c;
        } else {
            const double x = a_ + static_cast<double>(j) * b_;
            c_ = std::cos(x);
            s_ = std::sin(x);
        }
        next_ = j + 1;
    }
    double cos() const { return c_; }
    double sin() const { return s_; }

  private:
    double a_, b_, cb_, sb_, c_ = 1, s_ = 0;
    std::size_t next_ = 0;
};

// A note's level sample by sample (t = j / sample_rate): held_level while the key is held,
// then a rounded fall from its level at note-off, each rounded segment's cosine from a Rotor.
class Envelope {
  public:
    Envelope(const CueNote& n, double attack, double release, double sample_rate)
        : n_(n), attack_(attack), release_(release), off_level_(held_level(n, attack, n.duration)),
          rise_(0, std::numbers::pi / (sample_rate * attack)),
          fall_(n.decay > 0 ? -std::numbers::pi * attack / n.decay : 0,
                n.decay > 0 ? std::numbers::pi / (sample_rate * n.decay) : 0),
          end_(-std::numbers::pi * n.duration / release,
               std::numbers::pi / (sample_rate * release)) {}

    double at(std::size_t j, double t) {
        if (t < n_.duration) {
            if (t < attack_) return step(t / attack_, rise_, j);
            if (n_.decay <= 0) return n_.sustain;
            return 1 - (1 - n_.sustain) * step((t - attack_) / n_.decay, fall_, j);
        }
        return off_level_ * (1 - step((t - n_.duration) / release_, end_, j));
    }

  private:
    // smooth_step(x), with cos(pi x) from r at j.
    static double step(double x, Rotor& r, std::size_t j) {
        if (x <= 0) return 0;
        if (x >= 1) return 1;
        r.at(j);
        return 0.5 - 0.5 * r.cos();
    }

    const CueNote& n_;
    double attack_, release_, off_level_;
    Rotor rise_, fall_, end_;
};

double oscillator(Waveform wave, double phase_cycles) {
    const double p = phase_cycles - std::floor(phase_cycles);
    switch (wave) {
    case Waveform::sine:
        return std::sin(kTwoPi * p);
    case Waveform::triangle: {
        const double q = p + 0.75 - std::floor(p + 0.75); // starts at 0, rising
        return 4 * std::abs(q - 0.5) - 1;
    }
    case Waveform::square_soft: {
        static const double norm = std::tanh(4.0);
        return std::tanh(4 * std::sin(kTwoPi * p)) / norm;
    }
    case Waveform::noise:
        break;
    }
    return 0;
}

// In a loop every periodic rate becomes a whole number of cycles per period.
double fit_to_period(double hz, double period_seconds) {
    if (period_seconds <= 0 || hz <= 0) return hz;
    return std::max(1.0, std::round(hz * period_seconds)) / period_seconds;
}

struct Timing {
    double sample_rate;
    std::size_t frames;    // buffer length
    bool wrap;             // loops fold what runs past the end back to the start
    double period_seconds; // loops only: frames / sample_rate
};

void add_note(const CueNote& n, double start, std::uint64_t seed, const Timing& tm,
              std::vector<double>& mix) {
    const double attack = std::max(n.attack, kMinAttack);
    const double release = std::max(n.release, kMinRelease);
    const double period = tm.wrap ? tm.period_seconds : 0;
    const double f0 = n.wave == Waveform::noise ? n.freq : fit_to_period(n.freq, period);
    const double f1 =
        n.glide_to ? (n.wave == Waveform::noise ? *n.glide_to : fit_to_period(*n.glide_to, period))
                   : f0;
    const double trem_hz = fit_to_period(n.tremolo_hz, period);

    const auto first = static_cast<std::size_t>(std::llround(start * tm.sample_rate));
    const auto count = static_cast<std::size_t>(std::ceil((n.duration + release) * tm.sample_rate));
    Noise noise(seed);
    BandPass filter;
    const double gain =
        n.volume *
        (n.wave == Waveform::noise ? noise_gain(std::min(f0, f1), n.q, tm.sample_rate) : 1.0);
    Envelope envelope(n, attack, release, tm.sample_rate);
    // A sine that keeps its pitch turns at a steady rate: its sine comes from a Rotor.
    const bool steady_sine =
        f1 == f0 && (n.wave == Waveform::sine || n.wave == Waveform::square_soft);
    Rotor tone(0, kTwoPi * f0 / tm.sample_rate);
    Rotor tremolo(0, kTwoPi * trem_hz / tm.sample_rate);
    static const double square_norm = std::tanh(4.0);
    double phase = 0;
    for (std::size_t j = 0; j < count; ++j) {
        std::size_t at = first + j;
        if (at >= tm.frames) {
            if (!tm.wrap) break;
            at %= tm.frames;
        }
        const double t = j / tm.sample_rate;
        double v;
        if (steady_sine) {
            tone.at(j);
            v = n.wave == Waveform::sine ? tone.sin() : std::tanh(4 * tone.sin()) / square_norm;
        } else {
            const double glide = std::min(1.0, t / n.duration);
            const double hz = f0 + (f1 - f0) * glide;
            v = n.wave == Waveform::noise ? filter.process(noise.next(), hz, n.q, tm.sample_rate)
                                          : oscillator(n.wave, phase);
            phase += hz / tm.sample_rate;
        }
        if (n.tremolo_depth > 0 && trem_hz > 0) {
            tremolo.at(j);
            v *= 1 - n.tremolo_depth * (0.5 - 0.5 * tremolo.cos());
        }
        mix[at] += gain * envelope.at(j, t) * v;
    }
}

} // namespace

std::vector<float> render_cue(const SoundCue& cue, int sample_rate) {
    if (sample_rate <= 0 || cue.notes.empty()) return {};
    const double sr = sample_rate;
    Timing tm{sr, 0, cue.loop, 0};
    tm.frames = cue.loop ? static_cast<std::size_t>(std::max(1LL, std::llround(cue.length * sr)))
                         : static_cast<std::size_t>(std::ceil(cue_length(cue) * sr)) + 1;
    tm.period_seconds = tm.frames / sr;

    std::vector<double> mix(tm.frames, 0.0);
    for (std::size_t i = 0; i < cue.notes.size(); ++i) {
        const CueNote& n = cue.notes[i];
        for (int r = 0; r < n.repeat; ++r) {
            const std::uint64_t seed = (static_cast<std::uint64_t>(i) << 20) + r;
            add_note(n, n.start + r * n.every, seed, tm, mix);
        }
    }

    double peak = 0;
    for (double& x : mix) {
        x *= cue.volume;
        peak = std::max(peak, std::abs(x));
    }
    // Content cannot startle: a cue written too loud is turned down as a whole.
    const double scale = peak > kMaxCuePeak ? kMaxCuePeak / peak : 1.0;
    std::vector<float> out(tm.frames);
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [scale](double x) { return static_cast<float>(x * scale); });
    return out;
}

} // namespace lm
