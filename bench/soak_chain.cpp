// Soak check: the longest headless chain (the title, then every stage that has a play script,
// in order) replayed many times in one process, with the runner as a library. Every replay's
// trace must equal the first one's, and the memory held must not grow from replay to replay.
//   soak_chain [replays]   (default 30; prints the figures, exit status 1 when a check fails)
#include "app/session.h"
#include "engine/content/text_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Resident memory in KiB.
long rss_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string chain_script(const fs::path& tests, int& stages) {
    std::string script = lm::read_text_file(tests / "chain/data/title_to_stage1.txt").value_or("");
    stages = 0;
    for (int n = 1; n <= 10; ++n) {
        const auto play =
            lm::read_text_file(tests / ("stage" + std::to_string(n)) / "data/play.txt");
        if (!play) break;
        script += *play;
        stages = n;
    }
    return script + "wait 2\n";
}

} // namespace

int main(int argc, char** argv) {
    const int replays = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    const fs::path tests = fs::path(LM_SOURCE_DIR) / "tests";
    int stages = 0;
    const fs::path dir = fs::temp_directory_path() / ("lm-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "chain.txt") << chain_script(tests, stages); }
    std::string first;
    long rss_after_first = 0, rss_peak = 0;
    int mismatches = 0;
    for (int i = 0; i < replays; ++i) {
        lm::app::Options options;
        options.headless = true;
        options.script_file = (dir / "chain.txt").string();
        options.trace_file = (dir / "trace.jsonl").string();
        options.seconds = 2000;
        int status = 0;
        {
            lm::app::Session session(options, LM_ASSET_DIR);
            if ((status = session.open()) == 0) {
                session.engine().load_scene(session.first_scene());
                status = lm::app::finish(
                    lm::headless::run(session.engine(), session.run_options(), session.trace()));
            }
        }
        if (status != 0) {
            std::fprintf(stderr, "soak: replay %d ended with status %d\n", i + 1, status);
            return 1;
        }
        const std::string trace = lm::read_text_file(options.trace_file->c_str()).value_or("");
        if (i == 0) {
            first = trace;
            rss_after_first = rss_kib();
        } else if (trace != first) {
            ++mismatches;
        }
        rss_peak = std::max(rss_peak, rss_kib());
    }
    const long rss_last = rss_kib();
    fs::remove_all(dir);
    const long growth = rss_last - rss_after_first;
    std::printf("soak: %d replays of the title and stages 1-%d; trace %zu bytes; %d replays "
                "differ from the first\n",
                replays, stages, first.size(), mismatches);
    std::printf("soak: resident memory after replay 1: %ld KiB, after replay %d: %ld KiB "
                "(growth %ld KiB, peak %ld KiB)\n",
                rss_after_first, replays, rss_last, growth, rss_peak);
    // Flat: allow the allocator's own slack, not a leak of a replay's worth each time.
    const bool flat = growth < 4096;
    if (mismatches || !flat) {
        std::fprintf(stderr, "soak: FAILED (%s)\n", mismatches ? "traces differ" : "memory grows");
        return 1;
    }
    return 0;
}
