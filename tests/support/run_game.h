#pragma once
// Runs the real little-mason headless with a script and reads back its trace (test helper).
#include "engine/content/text_file.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace lm::testing {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> trace;
    std::string output; // stdout and stderr

    // Events of one type, optionally only those whose field `key` equals `value`.
    std::vector<nlohmann::json> of(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
    // The log lines, in order.
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const auto& e : of("log"))
            out.push_back(e["text"].get<std::string>());
        return out;
    }
    // The last dump of the named object.
    nlohmann::json object(const std::string& name) const {
        nlohmann::json last;
        for (const auto& e : of("object"))
            if (e.value("name", "") == name) last = e;
        return last;
    }
    // Index of the first event matching type and name/text (or -1), from `from` on.
    long find(const std::string& type, const std::string& what, long from = 0) const {
        for (long i = from; i < static_cast<long>(trace.size()); ++i) {
            const auto& e = trace[i];
            if (e.value("type", "") != type) continue;
            if (what.empty() || e.value("name", "") == what || e.value("text", "") == what)
                return i;
        }
        return -1;
    }
};

// The whole of a text file (a play script), or "" when it cannot be read.
inline std::string read_text(const std::string& path) { return read_text_file(path).value_or(""); }

// Runs `little-mason --headless <args> --script <script> --trace <tmp>`; with headless false
// the game opens its window (under SDL_VIDEODRIVER=dummy in tests).
inline GameRun run_game(const std::string& script, std::vector<std::string> args,
                        bool headless = true) {
    namespace fs = std::filesystem;
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / ("lm-test-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++counter));
    fs::create_directories(dir);
    const fs::path script_file = dir / "script.txt", trace_file = dir / "trace.jsonl",
                   out_file = dir / "out.txt";
    std::ofstream(script_file) << script;
    std::vector<std::string> argv_s = {LM_GAME_EXE};
    if (headless) argv_s.push_back("--headless");
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    for (const std::string& a : {std::string("--script"), script_file.string(),
                                 std::string("--trace"), trace_file.string()})
        argv_s.push_back(a);
    std::vector<char*> argv;
    for (auto& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    GameRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(trace_file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    run.output = read_text(out_file);
    fs::remove_all(dir);
    return run;
}

} // namespace lm::testing
