/*
 * Adds the core's component types to the registry, so that scene files can name them. A new core
 * component that scenes use needs its own line here; SoundController is listed although
 * SoundController::Inst can also create it directly.
 */
#include "core/register.h"

#include "core/collider_keeper.h"
#include "core/effects.h"
#include "core/hook_rope.h"
#include "core/sound.h"
#include "engine/content/content.h"

namespace lm::game {

void register_core(ComponentRegistry& r) {
    r.add<DownArrowEffect>();
    r.add<LeftArrowEffect>();
    r.add<ArrowEffect>();
    r.add<ButtonEffect>();
    r.add<Drag>();
    r.add<ScaleBtnEffect>();
    r.add<BlinkEffect>();
    r.add<ReadyEffect>();
    r.add<LoopRotate>();
    r.add<Rotation>();
    r.add<RotateAxix>();
    r.add<bgScrollling>();
    r.add<ScrollScript>();
    r.add<Done_BGScroller>();
    r.add<CollisionScript>();
    r.add<BgSoundController>();
    r.add<SoundController>();
    r.add<ColliderKeeper>();
    r.add<HookRope>();
}

} // namespace lm::game
