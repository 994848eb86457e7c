/*
 * Locates the game's content folder and fills the component registry from the core, frontend and
 * stage modules.
 */
#include "app/game.h"

#include "core/register.h"
#include "frontend/register.h"
#include "stages/register.h"

#include "platform/program_place.h"

#include <cstdlib>
#include <filesystem>

namespace lm::app {

std::optional<std::string> find_asset_dir(const std::vector<std::string>& folders,
                                          std::string& looked_in) {
    namespace fs = std::filesystem;
    // A non-empty variable wins outright: its folder is not probed, and looked_in keeps what the
    // caller passed.
    if (const char* env = std::getenv("LITTLE_MASON_ASSETS"); env && *env) return env;
    looked_in.clear();
    std::error_code ec;
    for (const fs::path& candidate : places_beside(own_program(), "assets", folders)) {
        // With ec, a path that can't be examined counts as absent instead of throwing, so the
        // search continues.
        if (fs::exists(candidate / "scenes" / "index.json", ec)) return candidate.string();
        looked_in += (looked_in.empty() ? "" : ", ") + candidate.string();
    }
    return std::nullopt;
}

void register_game(ComponentRegistry& registry) {
    game::register_core(registry);
    game::register_frontend(registry);
    game::register_stages(registry);
}

} // namespace lm::app
