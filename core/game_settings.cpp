/*
 * Keeps one settings object, built with defaults on first use and replaced in place by
 * use_settings.
 */
#include "core/game_settings.h"

#include <utility>

namespace lm::game {

namespace {
GameSettings& current() {
    static GameSettings s;
    return s;
}
} // namespace

const GameSettings& settings() { return current(); }
void use_settings(GameSettings settings) { current() = std::move(settings); }

} // namespace lm::game
