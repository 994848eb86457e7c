#include "core/register.h"

#include "core/collider_keeper.h"
#include "core/effects.h"
#include "core/sound.h"
#include "engine/content/content.h"

namespace lm::game {

void register_core(ComponentRegistry& r) {
    r.add<DownArrowEffect>();
    r.add<LeftArrowEffect>();
    r.add<ArrowEffect>();
    r.add<ButtonEffect>();
    r.add<Drag>();
    r.add<BgSoundController>();
    r.add<SoundController>();
    r.add<ColliderKeeper>();
}

} // namespace lm::game
