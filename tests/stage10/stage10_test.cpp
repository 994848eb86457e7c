// Stage 10 played by the real game, headless: the five decoration phases, the sign and the end
// buttons.
#include "tests/support/stage_run.h"
#include "tests/support/trace_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace lm::testing {
namespace {

using nlohmann::json;

GameRun play(const std::string& script, const std::vector<std::string>& extra = {}) {
    return play_stage(10, script, extra);
}

// Sound or burst starts named `name` from trace index `from` on.
long starts(const GameRun& run, const std::string& name, long from = 0) {
    long n = 0;
    for (long i = from; i < static_cast<long>(run.trace.size()); ++i) {
        const auto& e = run.trace[i];
        const std::string type = e.value("type", "");
        n += (type == "sound" || type == "particle") && e["name"] == name && e["action"] == "play";
    }
    return n;
}

json read_json(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return in ? json::parse(in) : json::object();
}

// The option table as the scene gives the stage (written there with the art): what each option
// gives, and the house parts of each phase.
struct OptionTable {
    std::vector<std::string> sprites;              // option N's sprite at N - 1
    std::vector<std::vector<std::string>> targets; // per phase
};
const OptionTable& option_table() {
    static const OptionTable table = [] {
        OptionTable t;
        const json scene = read_json(LM_ASSET_DIR "/scenes/stage10.json");
        for (const auto& o : scene["objects"])
            if (o.value("name", "") == "Scene10") {
                const json& f = o["components"][0]["fields"];
                t.sprites = f["options"].get<std::vector<std::string>>();
                for (int p = 1; p <= 5; ++p)
                    t.targets.push_back(
                        f["phase" + std::to_string(p)]["targets"].get<std::vector<std::string>>());
            }
        return t;
    }();
    return table;
}

// The controller's fields in the scene: where the house goes as the end buttons come.
struct HouseShown {
    double x, y, scale;
};
HouseShown house_shown() {
    const json scene = read_json(LM_ASSET_DIR "/scenes/stage10.json");
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "Scene10") {
            const json& h = o["components"][0]["fields"]["house_shown"];
            return {h["position"][0], h["position"][1], h["scale"]};
        }
    ADD_FAILURE() << "no Scene10";
    return {0, 0, 1};
}

// The sign once placed: on the house, at its slot there, and with the house where it is shown
// beside the end buttons.
void expect_sign_on_the_shown_house(const json& sign) {
    EXPECT_EQ(sign["parent"], "House");
    expect_xy(sign, "local", 0.06, 0.99887);
    const HouseShown h = house_shown();
    expect_world(sign, h.x + h.scale * 0.06, h.y + h.scale * 0.99887);
}

// Every option's sprite is there in the collection of each house part it restyles: the table
// and the art come from one script, and a name missing from a collection would stop the step.
TEST(Stage10, EveryOptionsSpriteIsInItsTargetsCollections) {
    const OptionTable& table = option_table();
    ASSERT_EQ(table.sprites.size(), 30u);
    ASSERT_EQ(table.targets.size(), 5u);
    std::map<std::string, std::string> collection_of; // house part -> its collection
    std::function<void(const json&)> walk = [&](const json& objects) {
        for (const auto& o : objects) {
            if (o.contains("sprite"))
                collection_of[o["name"]] = o["sprite"]["collection"].get<std::string>();
            if (o.contains("children")) walk(o["children"]);
        }
    };
    walk(read_json(LM_ASSET_DIR "/scenes/stage10.json")["objects"]);
    for (int n = 1; n <= 30; ++n)
        for (const std::string& target : table.targets[(n - 1) / 6]) {
            SCOPED_TRACE("Btn" + std::to_string(n) + " on " + target);
            ASSERT_TRUE(collection_of.count(target));
            const json sprites =
                read_json(LM_ASSET_DIR "/sprites/" + collection_of[target] + ".json")["sprites"];
            EXPECT_TRUE(sprites.contains(table.sprites[n - 1])) << table.sprites[n - 1];
        }
}

TEST(Stage10, PlayedThroughDecoratesTheHousePlacesTheSignAndGoesHome) {
    const GameRun run = play(play_until("home") + "tap-on Rate\nwait 0.3\ntap-on home\nwait " +
                             "0.5\ndump MobAdsNetwork\ndump Bgs\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();

    // The last pick of each phase (its advancing option) is what the house shows.
    const std::map<std::string, std::string> look = {
        {"Cmt2", "C1"}, {"Cmt3", "C1"},   {"Roof1", "R2"},  {"Roof2", "R2"},
        {"Cmt4", "D1"}, {"Bordr1", "1w"}, {"Bordr2", "1w"}, {"Cmt1", "1"}};
    for (const auto& [part, sprite] : look)
        EXPECT_EQ(run.object(part)["sprite"], sprite) << part;

    const auto sign = run.object("S");
    expect_sign_on_the_shown_house(sign);
    EXPECT_EQ(sign["order"], 8);
    EXPECT_EQ(sign["components"], json::array({"Sprite"})) << "drag and collider gone";
    EXPECT_EQ(run.object("Arrow")["color"][3], 0.0) << "hidden on the drop";
    const std::vector<std::string> logs = run.logs();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "yeshh"), 1);

    // The drop: "tsk" and "str2", then the fanfare as the end buttons come.
    const long drop = run.find("sound", "tsk", run.find("log", "yeshh"));
    ASSERT_GE(drop, 0);
    EXPECT_EQ(run.trace[drop + 1]["name"], "str2");
    EXPECT_EQ(run.trace[drop + 2]["name"], "tsk");
    EXPECT_EQ(run.trace[drop + 3]["name"], "End");
    const struct {
        const char* name;
        double x;
    } ends[] = {{"home", -1.06}, {"reply", 0.15}, {"Rate", 1.36}};
    for (const auto& b : ends) {
        SCOPED_TRACE(b.name);
        const auto d = run.object(b.name);
        expect_world(d, b.x, 0.12315);
        EXPECT_EQ(count_of(d, "ButtonEffect"), 1);
    }

    // "Rate" opens the store page (the default setting) after its click; nothing loads.
    const auto urls = run.of("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/little-mason");
    const long rate_click = run.find("sound", "click", run.find("object", "Rate"));
    EXPECT_EQ(run.trace[rate_click]["frame"], urls[0]["frame"]);

    // "home": the title, where the kept objects live on and the glue starts nothing new.
    const auto scenes = run.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["index"], 0);
    EXPECT_FALSE(run.object("MobAdsNetwork").contains("missing"));
    EXPECT_FALSE(run.object("Bgs").contains("missing"));
    long banners = 0, bgs = 0;
    for (const auto& e : run.of("ad"))
        banners += e["name"] == "banner created";
    EXPECT_EQ(banners, 1) << "no second banner";
    for (const auto& e : run.of("sound"))
        bgs += e["name"] == "Bgs" && e["action"] == "play";
    EXPECT_EQ(bgs, 1) << "the title music plays on";
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Package Name IS :"), 0);
}

TEST(Stage10, EachOptionSwitchesItsTargetsAndOnlyTheAdvancingOneBringsNext) {
    // Every option is tapped once, the advancing one last; each tap is followed by a dump of
    // the phase's targets. Before the advancing tap (and long enough after the others) the
    // phase's "next" button is still out; after it, it is in.
    struct PhasePlan {
        std::vector<std::string> lines; // taps and page turns, in order
        const char* next;
        double next_time;
        const char* after; // leaving the phase
    };
    auto taps = [](std::initializer_list<int> buttons) {
        std::vector<std::string> out;
        for (int b : buttons)
            out.push_back("tap-on Btn" + std::to_string(b));
        return out;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const PhasePlan plans[] = {
        {join(join(taps({2, 3}), {"tap-on up", "wait 2.2"}),
              join(taps({4, 5, 6}), join({"tap-on Down", "wait 2.2"}, taps({1})))),
         "nextBar", 1.6, "wait 2.3"},
        {taps({7, 9, 10, 11, 12, 8}), "Next2", 1.6, "wait 1.3"},
        {join(join(taps({14, 15}), {"tap-on up2", "wait 2.2"}),
              join(taps({16, 17, 18}), join({"tap-on Down2", "wait 2.2"}, taps({13})))),
         "Next2ndLast", 2.6, "wait 1.3"},
        {taps({20, 21, 22, 23, 24, 19}), "Nxt", 2.6, "wait 2.3"},
        {taps({26, 27, 28, 29, 30, 25}), "NL", 2.6, "wait 0.5"},
    };
    std::ostringstream script;
    script << "wait 2.5\n";
    std::vector<std::vector<int>> tapped(5);
    for (int p = 0; p < 5; ++p) {
        const PhasePlan& plan = plans[p];
        for (const std::string& line : plan.lines) {
            const bool is_option = line.rfind("tap-on Btn", 0) == 0;
            if (is_option && line == plan.lines.back())
                script << "wait 1\ndump " << plan.next << "\n";
            script << line << "\nwait 0.1\n";
            if (!is_option) continue;
            tapped[p].push_back(std::stoi(line.substr(10)));
            for (const std::string& t : option_table().targets[p])
                script << "dump " << t << "\n";
        }
        script << "wait " << plan.next_time << "\ndump " << plan.next << "\ntap-on " << plan.next
               << "\n"
               << plan.after << "\n";
    }
    const GameRun run = play(script.str());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();

    for (int p = 0; p < 5; ++p) {
        for (const std::string& target : option_table().targets[p]) {
            SCOPED_TRACE(target);
            std::vector<std::string> want, seen;
            for (int b : tapped[p])
                want.push_back(option_table().sprites[b - 1]);
            for (const auto& d : dumps(run, target))
                seen.push_back(d["sprite"].get<std::string>());
            EXPECT_EQ(seen, want);
        }
        const auto next = dumps(run, plans[p].next);
        ASSERT_EQ(next.size(), 2u) << plans[p].next;
        expect_world(next[0], 5.8, 2.54);
        expect_world(next[1], 4.24, 2.52);
    }
}

// Each phase's advancing option tapped a second time after its "next" button has come in.
struct Retap {
    const char* phase; // the play script's section that starts the phase
    int button;
    const char* next;
    double next_time;   // until the "next" button is in
    long effects_added; // ButtonEffects its delayed step gives the button (0 or 1)
    bool cheers;        // the delayed step plays "tsk" and "strtsk"
};

void PrintTo(const Retap& c, std::ostream* os) { *os << "Btn" << c.button; }

class Stage10Retap : public ::testing::TestWithParam<Retap> {};

TEST_P(Stage10Retap, RunsTheDelayedStepAgainHalfASecondLater) {
    const Retap& c = GetParam();
    std::ostringstream body;
    body << "tap-on Btn" << c.button << "\nwait " << c.next_time << "\ndump " << c.next
         << "\ntap-on Btn" << c.button << "\nwait 1.0\ndump " << c.next << "\n";
    const GameRun run = play(play_until(c.phase) + body.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto seen = dumps(run, c.next);
    ASSERT_EQ(seen.size(), 2u);
    expect_world(seen[1], 4.24, 2.52);
    EXPECT_EQ(count_of(seen[0], "ButtonEffect"), c.effects_added);
    EXPECT_EQ(count_of(seen[1], "ButtonEffect"), c.effects_added) << "rocked again, not added";

    // From the second tap on: its click, then the step's sounds once more, 0.5 s after it.
    const long first_dump = run.find("object", c.next);
    const long retap = run.find("sound", "click", first_dump);
    ASSERT_GE(retap, 0);
    EXPECT_EQ(starts(run, "tsk", retap), c.cheers ? 1 : 0);
    EXPECT_EQ(starts(run, "strtsk", retap), c.cheers ? 1 : 0);
    if (c.cheers) {
        const long tsk = run.find("sound", "tsk", retap);
        EXPECT_NEAR(run.trace[tsk]["t"].get<double>() - run.trace[retap]["t"].get<double>(), 0.5,
                    1.0 / 60 + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Stage10Retap,
                         ::testing::Values(Retap{"phase 1", 1, "nextBar", 1.8, 1, false},
                                           Retap{"phase 2", 8, "Next2", 1.8, 0, true},
                                           Retap{"phase 3", 13, "Next2ndLast", 2.8, 1, false},
                                           Retap{"phase 4", 19, "Nxt", 2.8, 1, true},
                                           Retap{"phase 5", 25, "NL", 2.8, 0, true}),
                         [](const auto& info) {
                             return "Btn" + std::to_string(info.param.button);
                         });

// The page buttons as the player meets them: a disabled button, or one scrolled out of the
// column's window, neither clicks nor restyles. (When each button is enabled is checked frame
// by frame in pages_test.cpp.)
struct PageCase {
    const char* name;
    const char* phase; // where the script starts
    const char* body;
    long clicks; // clicks in the body
    const char* target;
    const char* sprite; // the target's sprite at the end
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class Stage10Pages : public ::testing::TestWithParam<PageCase> {};

TEST_P(Stage10Pages, EnableTheRightButtons) {
    const PageCase& c = GetParam();
    const GameRun run = play(play_until(c.phase) + "dump Scene10\n" + c.body + "\nwait 0.1\ndump " +
                             c.target + "\n");
    ASSERT_EQ(run.status, 0) << run.output;
    long clicks = 0;
    for (long i = run.find("object", "Scene10"); i < static_cast<long>(run.trace.size()); ++i)
        clicks += run.trace[i].value("type", "") == "sound" && run.trace[i]["name"] == "click";
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(run.object(c.target)["sprite"], c.sprite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stage10Pages,
    ::testing::Values(
        PageCase{"SecondPageWaitsForUp", "phase 1", "tap-on Btn4\ntap-on Btn6", 0, "Cmt2", "plain"},
        PageCase{"SecondPageOnceUpHasFinished", "phase 1",
                 "tap-on up\nwait 2.2\ntap-on Btn5\nwait 0.1\ntap-on Btn6", 3, "Cmt3", "C6"},
        PageCase{"UpIsOffUntilDownHasFinished", "phase 1",
                 "tap-on up\nwait 2.2\ntap-on up\nwait 0.1\ntap-on Down\nwait 0.5\ntap-on "
                 "up\nwait 1.6\ntap-on up",
                 3, "Cmt2", "plain"},
        PageCase{"DownIsOnFromTheStart", "phase 1", "tap-on Down\nwait 2.2\ntap-on Btn3", 2, "Cmt2",
                 "C2"},
        PageCase{"AScrolledAwayPageCannotBePressedThroughTheColumn", "phase 1",
                 "tap-on up\nwait 2.2\ntap-on Down\nwait 2.2\ntap-on Btn4", 2, "Cmt2", "plain"},
        PageCase{"NorAboveTheWindow", "phase 3", "tap-on up2\nwait 2.2\ntap-on Btn15", 1, "Cmt4",
                 "plain"},
        PageCase{"Down2IsOffAtTheStart", "phase 3", "tap-on Down2\ntap-on Btn18", 0, "Cmt4",
                 "plain"},
        PageCase{"Up2OpensTheSecondDoorPageAndDown2", "phase 3",
                 "tap-on up2\nwait 2.2\ntap-on Btn18\nwait 0.1\ntap-on Down2\nwait "
                 "2.2\ntap-on up2",
                 4, "Cmt4", "D6"}),
    [](const auto& info) { return std::string(info.param.name); });

// How long each phase's "next" button takes to fly in, and its bars to change over.
struct Timing {
    const char* phase; // the play script's section that starts the phase
    int advancing;
    const char* next;
    double fly_in;
    const char* bar_out;
    const char* bar_in; // empty after phase 5: its bar only leaves
    double change;
};

void PrintTo(const Timing& c, std::ostream* os) { *os << c.next; }

class Stage10Times : public ::testing::TestWithParam<Timing> {};

double x_of(const json& dump) { return dump["world"][0].get<double>(); }
double t_of(const json& e) { return e["t"].get<double>(); }

TEST_P(Stage10Times, NextButtonsAndBarsMoveInTheirTimes) {
    // Each is caught halfway: its x then tells how far its tween has come, against the time
    // since the step that started it.
    const Timing& c = GetParam();
    std::ostringstream body;
    body << "tap-on Btn" << c.advancing << "\nwait " << 0.5 + c.fly_in / 2 << "\ndump " << c.next
         << "\nwait " << c.fly_in / 2 + 0.3 << "\ntap-on " << c.next << "\nwait " << c.change / 2
         << "\ndump " << c.bar_out << "\n";
    if (*c.bar_in) body << "dump " << c.bar_in << "\n";
    const GameRun run = play(play_until(c.phase) + body.str());
    ASSERT_EQ(run.status, 0) << run.output;

    // The last two clicks: the advancing option, then the "next" button.
    std::vector<long> clicks;
    for (long i = 0; i < static_cast<long>(run.trace.size()); ++i)
        if (run.trace[i].value("type", "") == "sound" && run.trace[i]["name"] == "click")
            clicks.push_back(i);
    ASSERT_GE(clicks.size(), 2u);
    const double picked = t_of(run.trace[clicks[clicks.size() - 2]]);
    const double pressed = t_of(run.trace[clicks.back()]);
    const double frame = 1.0 / 60;

    const auto next = dumps(run, c.next);
    ASSERT_EQ(next.size(), 1u);
    const double flown = (t_of(next[0]) - picked - 0.5) / c.fly_in;
    EXPECT_NEAR(x_of(next[0]), 5.8 + (4.24 - 5.8) * flown, 1.56 * 1.5 * frame / c.fly_in);

    const double changed = (t_of(dumps(run, c.bar_out)[0]) - pressed) / c.change;
    ASSERT_GT(changed, 0.3);
    ASSERT_LT(changed, 0.7);
    const auto out = dumps(run, c.bar_out);
    EXPECT_NEAR(x_of(out[0]), -4.15 + (-10.77 + 4.15) * changed, 6.62 * 1.5 * frame / c.change);
    if (*c.bar_in) {
        const auto in = dumps(run, c.bar_in)[0];
        // It rises from below the view to its place.
        EXPECT_NEAR(in["world"][1].get<double>(), -7.5 + (0.34 + 7.5) * changed,
                    7.84 * 1.5 * frame / c.change);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Stage10Times,
                         ::testing::Values(Timing{"phase 1", 1, "nextBar", 1, "Bar", "Bar2", 2},
                                           Timing{"phase 2", 8, "Next2", 1, "Bar2", "Bar3", 1},
                                           Timing{"phase 3", 13, "Next2ndLast", 2, "Bar3", "Bar4",
                                                  1},
                                           Timing{"phase 4", 19, "Nxt", 2, "Bar4", "Bar5", 2},
                                           Timing{"phase 5", 25, "NL", 2, "Bar5", "", 1}),
                         [](const auto& info) { return std::string(info.param.next); });

TEST(Stage10, PhaseButtonsJoinTheirBarAndLeaveWithIt) {
    // Phase 1 is left with the second page showing; phase 3 without turning its page, so its
    // hidden second page leaves too.
    const std::string turn_page = "tap-on up\nwait 2.2\n";
    const std::string to_phase3 = play_until("phase 3");
    const std::string phase1 = play_until("phase 1") + "tap-on Btn1\n" + turn_page +
                               "wait 0.1\ntap-on nextBar\nwait 2.3\n";
    struct Case {
        std::string script;
        std::vector<std::string> buttons;
        const char* parent;
    };
    const Case cases[] = {
        {phase1, {"up", "Down", "Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "Btn6"}, "Bar"},
        {to_phase3 + "tap-on Btn13\nwait 2.6\ntap-on Next2ndLast\nwait 1.3\n",
         {"up2", "Down2", "Btn13", "Btn14", "Btn15", "Btn16", "Btn17", "Btn18"},
         "Bar3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        std::string script = c.script;
        for (const std::string& b : c.buttons)
            script += "dump " + b + "\n";
        const GameRun run = play(script);
        ASSERT_EQ(run.status, 0) << run.output;
        for (const std::string& b : c.buttons) {
            const auto d = run.object(b);
            EXPECT_EQ(d["parent"], c.parent) << b;
            EXPECT_LT(d["world"][0].get<double>(), -5.6 - 0.45) << b << " is out of view";
        }
    }
    // While phase 3 is on, its first page's options ride on the page, not on the bar.
    const GameRun run = play(to_phase3 + "dump Btn13\ndump Btn15\n");
    EXPECT_EQ(run.object("Btn13")["parent"], "GameObject3");
    EXPECT_EQ(run.object("Btn15")["parent"], "GameObject3");
}

// "up2" is live while the door column still rises: a page turned then, and back, takes the
// first page's options along, so "Btn13" is back in its place and takes a tap.
TEST(Stage10, TheDoorPageTurnedBeforeItsColumnHasRisenKeepsItsOptions) {
    const GameRun run =
        play(play_until("phase 2") + "tap-on Btn8\nwait 1.8\ntap-on Next2\nwait 0.6\ntap-on up2\n"
                                     "wait 2.2\ntap-on Down2\nwait 2.2\ndump Btn13\ndump Btn15\n"
                                     "tap-on Btn13\nwait 0.1\ndump Cmt4\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const double slots[] = {2.76, 0.90}; // the first page's top and bottom places
    const char* buttons[] = {"Btn13", "Btn15"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(buttons[i]);
        const auto b = run.object(buttons[i]);
        EXPECT_EQ(b["parent"], "GameObject3");
        expect_world(b, -4.875, slots[i]);
    }
    EXPECT_EQ(run.object("Cmt4")["sprite"], "D1") << "the tap on Btn13 took";
}

TEST(Stage10, TheSignLetGoOutsideItsPlaceGoesBackThenSnapsIn) {
    const GameRun run = play(play_until("the sign") +
                             "press 1.46 -1.63\nglide 3.5 -0.5 0.3\nrelease\nwait 0.02\ndump "
                             "S\ndump Arrow\ndump S outline\n"
                             "press 1.46 -1.63\nglide -0.4 0.9 0.4\nwait 0.1\nrelease\nwait "
                             "1.5\ndump S\ndump home\ndump S outline\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto sign = dumps(run, "S");
    ASSERT_EQ(sign.size(), 2u);
    expect_world(sign[0], 1.46, -1.63);
    EXPECT_EQ(sign[0]["order"], 60) << "a released part keeps the held order";
    EXPECT_EQ(count_of(sign[0], "Scene10Drag"), 1);
    const auto arrow = run.object("Arrow");
    EXPECT_NEAR(arrow["world"][0].get<double>(), 1.46, 1e-4);
    EXPECT_NEAR(arrow["world"][1].get<double>(), -1.1414, 0.03) << "just starting to bob";
    EXPECT_EQ(arrow["color"][3], 1.0);
    // The second drag enters the zone on its way and the sign snaps to its slot there.
    expect_sign_on_the_shown_house(sign[1]);
    EXPECT_EQ(sign[1]["order"], 8);
    expect_world(run.object("home"), -1.06, 0.12315);
    // Its place shows faintly from the sign's arrival to its drop, a miss included.
    const auto outline = dumps(run, "S outline");
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_GT(outline[0]["color"][3].get<double>(), 0);
    EXPECT_EQ(outline[1]["color"][3], 0.0);
}

TEST(Stage10, ReplyBuildsAgainFromStage1) {
    const GameRun run = play(play_until("end buttons") + "tap-on reply\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.of("fault").empty()) << run.of("fault").front().dump();
    const auto scenes = run.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["index"], 1);
    EXPECT_TRUE(run.of("url").empty());
}

TEST(Stage10, RateOpensTheStorePageOfTheSettings) {
    const GameRun run = play(play_until("end buttons") + "tap-on Rate\nwait 0.2\n",
                             {"--set", "StorePage=https://store.example/little-mason"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto urls = run.of("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://store.example/little-mason");
    EXPECT_EQ(run.of("scene").size(), 1u) << "the stage stays";
}

} // namespace
} // namespace lm::testing
