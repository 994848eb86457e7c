// Stage 10 in this process: which touch buttons are enabled, frame by frame, as the pages of
// phases 1 and 3 turn.
#include "engine/input/buttons.h"
#include "tests/support/title_fixture.h"

#include <map>

namespace lm::testing {
namespace {

class Stage10Buttons : public TitleFixture {
  protected:
    void SetUp() override {
        start();
        engine->load_scene(10);
        frame();
        ASSERT_EQ(engine->scene_index(), 10);
    }
    bool enabled(const std::string& name) const {
        return engine->find(name).require<TouchButton>().enabled;
    }
    // Every named button is as expected.
    void expect(const std::map<std::string, bool>& want, const std::string& when) const {
        for (const auto& [name, on] : want)
            EXPECT_EQ(enabled(name), on) << name << " " << when;
    }
    // Runs until just before and just after `seconds` from now.
    void around(double seconds, const std::map<std::string, bool>& before,
                const std::map<std::string, bool>& after, const std::string& what) {
        run_for(seconds - 2.0 / 60);
        expect(before, "just before " + what);
        run_for(3.0 / 60);
        expect(after, "just after " + what);
    }
};

TEST_F(Stage10Buttons, AtTheStart) {
    std::map<std::string, bool> want;
    for (const char* on :
         {"up", "Down", "Btn1", "Btn2", "Btn3", "Btn7", "Btn12", "up2", "Btn13", "Btn15", "nextBar",
          "Next2ndLast", "Nxt", "NL", "Btn19", "Btn30", "home", "reply", "Rate"})
        want[on] = true;
    for (const char* off : {"Btn4", "Btn5", "Btn6", "Down2", "Btn16", "Btn17", "Btn18", "Next2"})
        want[off] = false;
    expect(want, "at the start");
}

TEST_F(Stage10Buttons, UpAndDownTurnPhase1sPagesAndEnableEachOtherWhenDone) {
    tap("up");
    expect({{"up", false}, {"Down", true}, {"Btn4", false}}, "after up");
    // onComplt1 ends the first page's 1 s climb: the second page's options and "Down".
    around(1.0, {{"Btn4", false}, {"Btn5", false}, {"Btn6", false}},
           {{"Btn4", true}, {"Btn5", true}, {"Btn6", true}, {"Down", true}, {"up", false}},
           "the first page has left");
    run_for(1.2);
    tap("Down");
    expect({{"Down", false}, {"up", false}}, "after Down");
    // onComplt2, as the second page has gone down, enables "up" while the first comes back.
    around(1.0, {{"up", false}}, {{"up", true}, {"Down", false}, {"Btn4", true}},
           "the second page has left");
}

TEST_F(Stage10Buttons, Up2AndDown2TurnPhase3sPages) {
    tap("Btn1");
    run_for(1.6);
    tap("nextBar");
    run_for(2.2);
    tap("Btn8");
    run_for(1.6);
    tap("Next2");
    run_for(1.2);
    expect({{"up2", true}, {"Down2", false}, {"Btn16", false}}, "when phase 3 starts");
    tap("up2");
    expect({{"up2", false}}, "after up2");
    around(1.0, {{"Down2", false}, {"Btn16", false}, {"Btn18", false}},
           {{"Down2", true}, {"Btn16", true}, {"Btn17", true}, {"Btn18", true}, {"up2", false}},
           "the first door page has left");
    run_for(1.2);
    tap("Down2");
    expect({{"Down2", false}, {"up2", false}}, "after Down2");
    around(1.0, {{"up2", false}}, {{"up2", true}, {"Down2", false}},
           "the second door page has left");
}

} // namespace
} // namespace lm::testing
