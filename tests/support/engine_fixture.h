#pragma once
// An engine over the test content folder (tests/engine/data), a journal of what happened in
// order, and two test components: Probe (notes its hooks and runs the steps a test gives it)
// and Dragger (follows the finger, as the game's draggable parts do).
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/sprite.h"

#include "tests/support/recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The engine's test content, wherever the test that uses this fixture lives.
#define LM_ENGINE_TEST_DATA LM_TESTS_DIR "/engine/data"

namespace lm::testing {

using Journal = std::vector<std::string>;

// Notes "<label> <event>" for its hooks and steps; steps are whatever the test puts in `steps`.
class Probe final : public Component {
  public:
    static constexpr std::string_view kType = "Probe";
    std::string_view type_name() const override { return kType; }

    Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::map<std::string, std::function<void()>, std::less<>> steps;
    std::function<void()> on_update;
    bool note_updates = false;

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override {
        if (note_updates) note("update");
        if (on_update) on_update();
    }
    void on_pointer_down() override { note("down"); }
    void on_pointer_drag() override { note("drag"); }
    void on_pointer_up() override { note("up"); }
    void configure(const FieldReader& f) override { label_ = f.string("label", label_); }
    bool call_step(std::string_view name) override {
        auto it = steps.find(name);
        if (it == steps.end()) return false;
        note(std::string(name));
        auto fn = it->second; // the step may change the table
        fn();
        return true;
    }

    void note(const std::string& what) {
        journal_->push_back((label_.empty() ? object().name() : label_) + " " + what);
    }

  private:
    Journal* journal_;
    std::string label_;
};

// Follows the finger while held; logs the pick and the drop.
class Dragger final : public Component {
  public:
    static constexpr std::string_view kType = "Dragger";
    std::string_view type_name() const override { return kType; }

    std::string content_problem(std::string_view, bool has_collider) const override {
        return has_collider ? "" : "a Dragger is taken through its object's collider";
    }
    void on_pointer_down() override {
        drags_ = 0;
        engine().log("picked " + object().name());
    }
    void on_pointer_drag() override {
        ++drags_;
        const Vec2 p = engine().pointer();
        object().set_position({p.x, p.y, object().position().z});
    }
    void on_pointer_up() override {
        engine().log("dropped " + object().name() + " after " + std::to_string(drags_) + " drags");
    }

  private:
    int drags_ = 0;
};

inline long count_of(const Journal& j, const std::string& e) {
    return std::count(j.begin(), j.end(), e);
}

class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60;

    EngineTest() : content(LM_ENGINE_TEST_DATA), engine(content) {
        engine.add_observer(rec);
        content.registry().add("Probe", [this] { return std::make_unique<Probe>(&journal, ""); });
        content.registry().add<Dragger>();
    }
    ~EngineTest() override {
        for (const auto& p : written_)
            std::filesystem::remove(p);
    }

    GameObject& make(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
        GameObject& o = engine.world().create(name, parent);
        o.set_local_position(at);
        return o;
    }
    Probe& probe(GameObject& obj, std::string label = "") {
        return obj.add<Probe>(&journal, std::move(label));
    }
    // A brick of the test collection with its collider, drawn at the given sorting order.
    GameObject& brick(const std::string& name, Vec3 at, int order = 0) {
        GameObject& o = make(name, at);
        const SpriteCollection& blocks = content.collection("blocks");
        o.add<Sprite>(&blocks, blocks.find("brick")).order = order;
        o.add<BoxCollider>().box = *blocks.find("brick")->collider;
        return o;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(kDt);
    }
    // Writes a scene file of this test (one per process: tests may run side by side), gives it
    // a build index and returns the name errors show for it.
    std::string scene_file(int index, const std::string& text) {
        const std::string name =
            "lm-engine-" + std::to_string(::getpid()) + "-" + std::to_string(index) + ".json";
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        std::ofstream(path) << text;
        written_.push_back(path);
        content.set_scene_file(index, path.string());
        return "scenes/" + name;
    }
    bool logged(const std::string& prefix) const {
        for (const auto& l : engine.log_lines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }

    Journal journal;
    // Bursts are worded as sounds, and scene requests left out, as the engine tests count them.
    Recorder rec{Recorder::Bursts::as_sounds, Recorder::Scenes::left_out};
    Content content;
    Engine engine;

  private:
    std::vector<std::filesystem::path> written_;
};

} // namespace lm::testing
