// Every named easing against the closed-form equations, computed here in double.
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace lm::testing {
namespace {

using Ref = std::function<double(double)>;
// Spelled to full double precision, so an error in the reference stays far below the 2e-6 the
// comparison allows.
constexpr double kPi = 3.14159265358979323846;

// Four parabolas joined end to end. As 2.75 squared is 7.5625, the first arc reaches exactly 1 at
// t = 1/d, and the second starts there at 0.25 + 0.75 = 1. At t = 0.5 the second arc applies:
// 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625.
double bounce_out(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

// In, out and in-out of a power curve.
Ref power_in(int k) {
    return [k](double t) { return std::pow(t, k); };
}
// The in curve turned by half a turn: for k = 2 and t = 0.25 it gives 1 - 0.75^2 = 0.4375.
Ref power_out(int k) {
    return [k](double t) { return 1 - std::pow(1 - t, k); };
}
Ref power_in_out(int k) {
    return [k](double t) {
        return t < 0.5 ? std::pow(2, k - 1) * std::pow(t, k) : 1 - std::pow(-2 * t + 2, k) / 2;
    };
}

// The map is built on the first call and then shared. Its lambdas outlive this call, so those that
// need c1 to c5 capture them by value; a capture by reference would dangle.
const std::map<std::string, Ref>& references() {
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    const double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    static const std::map<std::string, Ref> refs = {
        {"linear", [](double t) { return t; }},
        {"easeInQuad", power_in(2)},
        {"easeOutQuad", power_out(2)},
        {"easeInOutQuad", power_in_out(2)},
        {"easeInCubic", power_in(3)},
        {"easeOutCubic", power_out(3)},
        {"easeInOutCubic", power_in_out(3)},
        {"easeInQuart", power_in(4)},
        {"easeOutQuart", power_out(4)},
        {"easeInOutQuart", power_in_out(4)},
        {"easeInQuint", power_in(5)},
        {"easeOutQuint", power_out(5)},
        {"easeInOutQuint", power_in_out(5)},
        {"easeInSine", [](double t) { return 1 - std::cos(t * kPi / 2); }},
        {"easeOutSine", [](double t) { return std::sin(t * kPi / 2); }},
        {"easeInOutSine", [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
        {"easeInExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
        {"easeOutExpo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {"easeInOutExpo",
         [](double t) {
             // The ends are special because the formula misses them: at t = 0 it gives 2^-10 / 2,
             // about 0.00049, well outside the tolerance.
             if (t == 0 || t == 1) return t;
             return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
         }},
        {"easeInCirc", [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {"easeOutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {"easeInOutCirc",
         [](double t) {
             return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
         }},
        {"easeInBack", [=](double t) { return c3 * t * t * t - c1 * t * t; }},
        {"easeOutBack",
         [=](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
        {"easeInOutBack",
         [=](double t) {
             return t < 0.5 ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (2 * t - 2) + c2) + 2) / 2;
         }},
        {"easeInElastic",
         [=](double t) {
             if (t == 0 || t == 1) return t;
             return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * c4);
         }},
        {"easeOutElastic",
         [=](double t) {
             // At t = 1 the formula still swings: 2^-10 * sin(1110 degrees) + 1 is about 1.00049,
             // so the end is pinned to 1.
             if (t == 0 || t == 1) return t;
             return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * c4) + 1;
         }},
        {"easeInOutElastic",
         [=](double t) {
             if (t == 0 || t == 1) return t;
             // At t = 0.5 the second half applies: the sine of -1.125 * 80 degrees is -1, which
             // gives -1/2 + 1 = 0.5.
             return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                            : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
         }},
        {"easeInBounce", [](double t) { return 1 - bounce_out(1 - t); }},
        {"easeOutBounce", bounce_out},
        {"easeInOutBounce",
         [](double t) {
             return t < 0.5 ? (1 - bounce_out(1 - 2 * t)) / 2 : (1 + bounce_out(2 * t - 1)) / 2;
         }},
    };
    return refs;
}

TEST(Easing, EveryNamedCurveMatchesItsEquationAndIsFoundByName) {
    // Equal sizes, together with the lookup of each name below, show a curve that was added to one
    // side and not to the other.
    ASSERT_EQ(std::size(ease::kAll), references().size());
    for (const ease::Named& curve : ease::kAll) {
        SCOPED_TRACE(std::string(curve.name));
        const auto ref = references().find(std::string(curve.name));
        ASSERT_NE(ref, references().end()) << "no reference equation for this name";
        // These five values are exact in float, so the cast adds no error of its own.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            EXPECT_NEAR(curve.fn(static_cast<float>(t)), ref->second(t), 2e-6) << "at t = " << t;
        // Lookup is checked both ways through the function pointer. Two names sharing one function
        // would fail the second check for one of them.
        EXPECT_EQ(ease::by_name(curve.name), curve.fn);
        EXPECT_EQ(ease::name_of(curve.fn), curve.name);
    }
    EXPECT_FALSE(ease::by_name("easeoutelastic")) << "names are exact";
}

} // namespace
} // namespace lm::testing
