/*
 * Pure functions of progress, plus a table that ties each one to its name for lookup in both
 * directions. Input is not clamped, so callers keep t within 0..1. Most families follow one
 * pattern: the "out" form is the "in" form turned around, 1 - in(1 - t), and the "in_out" form
 * plays a half-size "in" and then a half-size "out", meeting at 0.5.
 */
#pragma once
// The standard easing equations, each mapping progress 0..1 to an eased 0..1 (back and elastic
// overshoot). Names follow the usual "easeOutElastic" spelling so scenes and code share them.
#include <cmath>
#include <optional>
#include <string_view>

namespace lm::ease {

inline constexpr float kPi = 3.14159265358979f;

inline float linear(float t) { return t; }

inline float in_quad(float t) { return t * t; }
inline float out_quad(float t) { return 1 - (1 - t) * (1 - t); }
// The first half is the plain square scaled to reach 0.5 at the middle, the second its mirror
// image: 0.25 gives 0.125 and 0.75 gives 0.875.
inline float in_out_quad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

inline float in_cubic(float t) { return t * t * t; }
inline float out_cubic(float t) { return 1 - std::pow(1 - t, 3.0f); }
// The factor is 2 to the power minus one, here 4, so that 4 * 0.5^3 = 0.5 joins the halves; the
// quartic and quintic forms use 8 and 16 likewise.
inline float in_out_cubic(float t) {
    return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

inline float in_quart(float t) { return t * t * t * t; }
inline float out_quart(float t) { return 1 - std::pow(1 - t, 4.0f); }
inline float in_out_quart(float t) {
    return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
}

inline float in_quint(float t) { return t * t * t * t * t; }
inline float out_quint(float t) { return 1 - std::pow(1 - t, 5.0f); }
inline float in_out_quint(float t) {
    return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
}

inline float in_sine(float t) { return 1 - std::cos(t * kPi / 2); }
inline float out_sine(float t) { return std::sin(t * kPi / 2); }
inline float in_out_sine(float t) { return -(std::cos(kPi * t) - 1) / 2; }

// The power alone would start at 2^-10, about 0.001, so 0 is returned outright; out_expo pins its
// end for the same reason.
inline float in_expo(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
inline float out_expo(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
inline float in_out_expo(float t) {
    if (t == 0 || t == 1) return t;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

inline float in_circ(float t) { return 1 - std::sqrt(1 - t * t); }
inline float out_circ(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
inline float in_out_circ(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                    : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
}

// Sets how far the back curves overshoot: with this value in_back dips to about -0.1 near t =
// 0.42.
inline constexpr float kBack = 1.70158f;
inline float in_back(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
inline float out_back(float t) {
    // u runs from -1 to 0, so the start is 1 - (kBack + 1) + kBack = 0 and the end is exactly 1.
    const float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
inline float in_out_back(float t) {
    // Whatever c is, both halves give 0.5 at the middle, so changing it alters only the overshoot.
    constexpr float c = kBack * 1.525f;
    return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                    : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
}

inline float in_elastic(float t) {
    if (t == 0 || t == 1) return t;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
// A sine with a period of 0.3 fades out around 1; at t = 0.15 the value is about 1.35. Without the
// pinned ends, t = 1 would give about 1.0005.
inline float out_elastic(float t) {
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
inline float in_out_elastic(float t) {
    if (t == 0 || t == 1) return t;
    constexpr float c = 2 * kPi / 4.5f;
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                    : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
}

// Four pieces of one parabola, each shifted so that they meet at 1. Between the touches the value
// falls to 0.75, 0.9375 and 0.984375, at t of about 0.55, 0.82 and 0.95.
inline float out_bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
inline float in_bounce(float t) { return 1 - out_bounce(1 - t); }
inline float in_out_bounce(float t) {
    return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
}

using Fn = float (*)(float);

// A curve missing from the table below still works when passed directly, but by_name can't find it
// and name_of calls it "custom".
struct Named {
    std::string_view name;
    Fn fn;
};

// clang-format off
inline constexpr Named kAll[] = {
    {"linear", linear},
    {"easeInQuad", in_quad},       {"easeOutQuad", out_quad},       {"easeInOutQuad", in_out_quad},
    {"easeInCubic", in_cubic},     {"easeOutCubic", out_cubic},     {"easeInOutCubic", in_out_cubic},
    {"easeInQuart", in_quart},     {"easeOutQuart", out_quart},     {"easeInOutQuart", in_out_quart},
    {"easeInQuint", in_quint},     {"easeOutQuint", out_quint},     {"easeInOutQuint", in_out_quint},
    {"easeInSine", in_sine},       {"easeOutSine", out_sine},       {"easeInOutSine", in_out_sine},
    {"easeInExpo", in_expo},       {"easeOutExpo", out_expo},       {"easeInOutExpo", in_out_expo},
    {"easeInCirc", in_circ},       {"easeOutCirc", out_circ},       {"easeInOutCirc", in_out_circ},
    {"easeInBack", in_back},       {"easeOutBack", out_back},       {"easeInOutBack", in_out_back},
    {"easeInElastic", in_elastic}, {"easeOutElastic", out_elastic}, {"easeInOutElastic", in_out_elastic},
    {"easeInBounce", in_bounce},   {"easeOutBounce", out_bounce},   {"easeInOutBounce", in_out_bounce},
};
// clang-format on

inline std::optional<Fn> by_name(std::string_view name) {
    // Names must match exactly, including case; an unknown one gives nullopt rather than a default
    // curve.
    for (const Named& n : kAll)
        if (n.name == name) return n.fn;
    return std::nullopt;
}

// Compares function addresses. The "custom" answer can't be turned back into a function by
// by_name.
inline std::string_view name_of(Fn fn) {
    for (const Named& n : kAll)
        if (n.fn == fn) return n.name;
    return "custom";
}

} // namespace lm::ease
