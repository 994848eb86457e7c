/*
 * Gives each test its own engine, with a recorder attached as an observer, and helpers that put
 * ready-made objects into its world. The creating helpers return the new object and run no frame,
 * so a test can adjust it first. Time moves through frames(), in fixed steps of 1/60 s, which the
 * pointer helpers also call once after each event.
 */
#pragma once
// A small world built in code for the core's tests: the hint arrow, cues, bursts, and parts
// with sprites and colliders.
#include "core/game_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/sprite.h"

#include "tests/support/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lm::testing {

class WorldFixture : public ::testing::Test {
  protected:
    WorldFixture() : content(LM_ASSET_DIR), engine(content) {
        game::GameManager::ResetForTests();
        engine.add_observer(rec);
        collection.name = "test";
        collection.sprites.push_back(
            {"piece", "art/none.svg", {1, 1}, {0.5f, 0.5f}, Box{{0, 0}, {1, 1}}});
        collection.sprites.push_back({"plain", "art/none.svg", {1, 1}, {0.5f, 0.5f}, std::nullopt});
    }

    // With a collider, the sprite's own box and the BoxCollider's cover the same unit square;
    // without one, the "plain" entry has no box either.
    GameObject& sprite(const std::string& name, Vec3 at, bool collider = true, int order = 0,
                       GameObject* parent = nullptr) {
        GameObject& o = engine.world().create(name, parent);
        o.set_local_position(at);
        auto& s = o.add<Sprite>(&collection, collection.find(collider ? "piece" : "plain"));
        s.order = order;
        if (collider) o.add<BoxCollider>().box = Box{{0, 0}, {1, 1}};
        return o;
    }
    GameObject& cue(const std::string& name, double length = 0.3) {
        GameObject& o = engine.world().create(name);
        auto& a = o.add<AudioSource>();
        a.cue = name;
        a.length = length;
        return o;
    }
    GameObject& burst(const std::string& name) {
        GameObject& o = engine.world().create(name);
        auto& p = o.add<ParticleSystem>();
        p.burst = "sparkle";
        p.length = 1;
        return o;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60);
    }
    // Rounds to the nearest whole frame: 0.3 s gives 18 frames, 0.02 s gives 1, and 0.005 s gives
    // none.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    GameObject& obj(const char* name) { return engine.find(name); }
    // A finger pressed, moved or lifted, each followed by a frame.
    void press(float x, float y) {
        engine.pointer_down({x, y});
        frames();
    }
    void drag_to(float x, float y) {
        engine.pointer_move({x, y});
        frames();
    }
    void release() {
        engine.pointer_up();
        frames();
    }

    // Sprites are given this collection's address, so it is declared before the engine and
    // destroyed after it. The engine is likewise constructed from content, which must come first.
    SpriteCollection collection;
    Content content;
    Engine engine;
    Recorder rec;
};

} // namespace lm::testing
