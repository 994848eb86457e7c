#pragma once
// The moments of a scripted run that a contact sheet shows: its start (before the first touch),
// two points along the way, and its end, which is the moment before the script's closing press (the
// "next" button) when the script ends with one.
#include "platform/headless/script.h"

#include <string>
#include <vector>

namespace lm::app {

struct Moment {
    double at = 0; // seconds of game time
    std::string caption;
};

std::vector<Moment> sheet_moments(const std::vector<headless::Command>& script, int fps);

} // namespace lm::app
