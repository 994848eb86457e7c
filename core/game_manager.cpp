/*
 * Holds the process's one GameManager in a function-local static pointer; ResetForTests replaces
 * the object, so references taken earlier become invalid.
 */
#include "core/game_manager.h"

#include <memory>

namespace lm::game {

namespace {
std::unique_ptr<GameManager>& slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
} // namespace

GameManager& GameManager::Instance() {
    auto& s = slot();
    if (!s) s.reset(new GameManager());
    return *s;
}

void GameManager::ResetForTests() { slot().reset(new GameManager()); }

} // namespace lm::game
