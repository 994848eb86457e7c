#pragma once
// A stage of the real game fed with SDL events through the window's input translator, on a
// window the view fills: each send() is one poll's events, then one frame.
#include "app/game.h"
#include "app/window_input.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "tests/support/recorder.h"
#include "tests/support/sdl_events.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace lm::testing {

constexpr int kW = 1200, kH = 800; // the view fills the window

class StageInTheWindow : public ::testing::Test {
  protected:
    explicit StageInTheWindow(int scene) : content(LM_ASSET_DIR) {
        app::register_game(content.registry());
        engine = std::make_unique<Engine>(content);
        engine->add_observer(rec);
        in.set_geometry({kW, kH, kW, kH, letterbox(kW, kH, 1.5f)});
        engine->load_scene(scene);
    }
    // One frame with these events.
    void send(std::initializer_list<SDL_Event> events) {
        sdl::InputFrame f;
        for (const SDL_Event& e : events)
            in.handle(e, f);
        app::deliver_input(*engine, f);
        engine->frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            send({});
    }

    Content content;
    std::unique_ptr<Engine> engine;
    sdl::InputTranslator in;
    Recorder rec;
};

} // namespace lm::testing
