// The executable's command line and how a run ends.
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lm::testing {
namespace {

// Runs the game once per table row with that row's script and arguments, then compares its exit
// status and looks for a piece of text in its output. In these rows, status 2 answers a bad
// argument or script, 3 a fault in the content files, and 0 a run cut short by its time limit.
TEST(CommandLine, StatusTellsHowTheRunEnded) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        int status;
        // Searched for as a plain substring, so a row pins only the telling part of a message: the
        // fault on the second line of "wait 1\npress 1\n" is matched by ":2:".
        const char* says;
    };
    const Case cases[] = {
        {"unknown argument", "", {"--bogus"}, 2, "unknown argument"},
        {"bad number", "", {"--fps", "zero"}, 2, "--fps"},
        {"bad script line", "wait 1\npress 1\n", {}, 2, ":2:"},
        {"unknown command", "jump 1 2\n", {}, 2, "unknown command"},
        {"press-on a missing object",
         "wait 0.1\npress-on Nobody Here\n",
         {"--scene", "4"},
         2,
         "Nobody Here"},
        {"bad scene file",
         "wait 1\n",
         {"--assets", LM_TEST_DATA_DIR "/bad_assets", "--scene", "1"},
         3,
         "children[0] \"LeftW\": sprite.collection"},
        {"a scene without a file",
         "wait 1\n",
         {"--assets", LM_TEST_DATA_DIR "/bad_assets", "--scene", "2"},
         3,
         "scene 2 is asked for, but scenes/index.json names no file for it"},
        {"no such stage", "", {"--scene", "77"}, 2, "--scene takes a stage number from 0 to 10"},
        {"a contact sheet without rows", "", {"--contact-sheet", "x.png"}, 2, "--sheet-row"},
        {"a sheet row without a script", "", {"--sheet-row", "4="}, 2, "N=SCRIPT"},
        {"a time limit", "wait 100\n", {"--scene", "4", "--seconds", "0.5"}, 0, ""},
        {"an endless wait", "wait 1e308\n", {"--scene", "4"}, 2, ":1: a time is at most"},
        {"a screenshot into no folder",
         "wait 1\n",
         {"--screenshot", "/nonexistent-lm-folder/shot.png"},
         2,
         "there is no folder /nonexistent-lm-folder"},
        {"press-on names the script",
         "wait 0.1\npress-on Nobody\n",
         {"--scene", "4"},
         2,
         ".txt:2: no object named \"Nobody\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run = run_game(c.script, c.args);
        // EXPECT rather than ASSERT, so one failing row does not keep the later ones from running.
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// Without a sound card the audio library's own complaints stay out of the player's terminal:
// the game says it once, in its own words. An empty ALSA configuration makes any machine one
// without a sound card, and has ALSA complain as it does there.
TEST(CommandLine, AWindowWithoutSoundSaysSoInOneLine) {
    const std::string no_cards = ::testing::TempDir() + "no-cards.conf";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the game starts.
    std::ofstream(no_cards) << "# no cards, no devices\n";
    ::setenv("ALSA_CONFIG_PATH", no_cards.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const GameRun run = run_game("wait 0.2\n", {"--scene", "4", "--fast"}, false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("ALSA_CONFIG_PATH");
    // Checked only after the environment is put back: a failed ASSERT returns at once and would
    // leave the ALSA settings to later tests.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    const auto said = run.output.find("no sound device");
    // Must stop here if nothing is found: npos + 1 wraps to 0, and the search below would then
    // find no repeat and pass.
    ASSERT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no sound device", said + 1), std::string::npos) << run.output;
}

} // namespace
} // namespace lm::testing
