// The moments a contact sheet takes of a scripted run.
#include "app/sheet_moments.h"

#include <gtest/gtest.h>

namespace lm::app {
namespace {

// A script that does not parse is reported here and replaced by an empty one, so the caller goes
// on without touching an empty optional.
std::vector<headless::Command> script(const char* text) {
    headless::ScriptError e;
    auto s = headless::parse_script(text, e);
    EXPECT_TRUE(s) << e.message;
    return s.value_or(std::vector<headless::Command>{});
}

TEST(SheetMoments, StartTwoStepsAndAnEndBeforeTheClosingPress) {
    struct Case {
        const char* what;
        const char* text;
        double start, end;
    };
    // One frame at the 60 frames a second passed below. In the first case 2 + 4 + 6 s of script
    // put the Next press at 12 s, and the end lies one frame before it. In the second, 1 + 5.8 s
    // of waiting ends at 6.8 s, plus one frame.
    const double f = 1.0 / 60;
    const Case cases[] = {
        {"ends with the next button",
         "wait 2\npress 0 0\nglide 1 1 4\nrelease\nwait 6\n"
         "tap-on Next\nwait 0.2\n",
         1.5, 12 - f},
        {"ends waiting (the title's bar)", "wait 1\ntap-on play\nwait 5.8\n", 1 - f, 6.8 + f},
        {"a long wait after the last press", "wait 1\ntap 0 0\nwait 3\n", 1 - f, 4 + f},
        {"short", "wait 0.4\n", 0.1, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = sheet_moments(script(c.text), 60);
        // Asserted first because front() and back() need a non-empty list.
        ASSERT_EQ(m.size(), 4u);
        EXPECT_NEAR(m.front().at, c.start, 1e-9);
        EXPECT_NEAR(m.back().at, c.end, 1e-9);
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_LT(m[i - 1].at, m[i].at) << "in order";
        // rfind from position 0 can match only at the very beginning, so this is a prefix test.
        EXPECT_EQ(m.front().caption.rfind("start", 0), 0u);
        EXPECT_EQ(m.back().caption.rfind("end", 0), 0u);
    }
}

} // namespace
} // namespace lm::app
