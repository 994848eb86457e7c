/*
 * Finds the content folder and registers the component types of the core, the frontend and the
 * stages.
 */
#include "app/game.h"

#include "core/register.h"
#include "frontend/register.h"
#include "stages/register.h"

#include <cstdlib>
#include <filesystem>

#ifndef LM_ASSET_DIR
#define LM_ASSET_DIR "assets"
#endif

namespace lm::app {

std::string find_asset_dir(const std::string& program_path) {
    namespace fs = std::filesystem;
    // An empty variable counts as unset.
    if (const char* env = std::getenv("LITTLE_MASON_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(program_path), ec);
    for (const fs::path& candidate :
         {exe.parent_path() / "assets", exe.parent_path() / "../share/little-mason/assets"}) {
        // The scene index must be there too, so an unrelated folder called assets is passed over.
        // With ec, a failed lookup counts as not found instead of throwing.
        if (fs::exists(candidate / "scenes" / "index.json", ec)) return candidate.string();
    }
    return LM_ASSET_DIR;
}

void register_game(ComponentRegistry& registry) {
    game::register_core(registry);
    game::register_frontend(registry);
    game::register_stages(registry);
}

} // namespace lm::app
