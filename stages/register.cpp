/*
 * Registers the scene scripts of the ten stages, the drag components of the eight stages that have
 * one, and StringLine with the component registry.
 */
#include "stages/register.h"

#include "engine/content/content.h"
#include "stages/stage1/scene1.h"
#include "stages/stage10/scene10.h"
#include "stages/stage2/scene2.h"
#include "stages/stage2/string_line.h"
#include "stages/stage3/scene3.h"
#include "stages/stage4/scene4.h"
#include "stages/stage5/scene5.h"
#include "stages/stage6/scene6.h"
#include "stages/stage7/scene7.h"
#include "stages/stage8/scene8.h"
#include "stages/stage9/scene9.h"

namespace lm::game {

// A class absent from this list stays unknown to scene files, so a new script or drag component
// needs its own add call here.
void register_stages(ComponentRegistry& r) {
    r.add<Scene1>();
    r.add<Scene2>();
    r.add<Scene2Drag>();
    r.add<StringLine>();
    r.add<Scene3>();
    r.add<Scene3Drag>();
    r.add<Scene4>();
    r.add<Scene4Drag>();
    r.add<Scene5>();
    r.add<Scene5Drag>();
    r.add<Scene6>();
    r.add<Scene6Drag>();
    r.add<Scene10>();
    r.add<Scene10Drag>();
    r.add<Scene9>();
    r.add<Scene9Drag>();
    r.add<Scene7>();
    r.add<Scene8>();
    r.add<Scene8Drag>();
}

} // namespace lm::game
