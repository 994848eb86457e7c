/*
 * Hands the given registry the three component types declared in the frontend headers included
 * here.
 */
#include "frontend/register.h"

#include "engine/content/content.h"
#include "frontend/dim_behind.h"
#include "frontend/main_menu.h"
#include "frontend/mob_ads_network.h"

namespace lm::game {

void register_frontend(ComponentRegistry& r) {
    r.add<MobAdsNetwork>();
    r.add<MainMenu>();
    r.add<DimBehind>();
}

} // namespace lm::game
