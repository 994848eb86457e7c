#include "app/sheet_moments.h"

#include <algorithm>
#include <cstdio>

namespace lm::app {

namespace {

std::string seconds_text(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

} // namespace

std::vector<Moment> sheet_moments(const std::vector<headless::Command>& script, int fps) {
    using K = headless::Command::Kind;
    const double frame = 1.0 / std::max(1, fps);
    double t = 0, first_press = -1, last_press = -1;
    for (const headless::Command& c : script) {
        switch (c.kind) {
        case K::Press:
        case K::PressOn:
            if (first_press < 0) first_press = t;
            last_press = t;
            break;
        case K::Tap:
        case K::TapOn:
            if (first_press < 0) first_press = t;
            last_press = t;
            t += frame; // the release takes a frame of its own
            break;
        case K::Wait:
        case K::Glide:
            t += c.seconds;
            break;
        default:
            break;
        }
    }
    // A closing press (little time after it) leaves the scene: the end is just before it.
    double end = t;
    if (last_press >= 0 && t - last_press <= 1.0) end = last_press - frame;
    end = std::max(end, frame);
    // The start shows the scene as the player first sees it: before the first touch.
    double start = std::min(1.5, end / 4);
    if (first_press > frame) start = std::min(start, first_press - frame);
    const double step = (end - start) / 3;
    return {{start, "start " + seconds_text(start)},
            {start + step, seconds_text(start + step)},
            {start + 2 * step, seconds_text(start + 2 * step)},
            {end, "end " + seconds_text(end)}};
}

} // namespace lm::app
