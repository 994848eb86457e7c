#include "core/ads_service.h"

#include "engine/core/fault.h"
#include "engine/engine.h"

namespace lm::game {

namespace {
AdsService* kept = nullptr;
} // namespace

void AdsService::keep(AdsService* service) { kept = service; }

AdsService& ads(Engine& engine) {
    // Named after the glue the game keeps, as the log has always called it.
    if (!kept) throw Fault("the MobAdsNetwork instance", engine.current_step());
    return *kept;
}

} // namespace lm::game
