// The main of every test binary: each test runs with folders of its own for the cache (the
// kept pictures), config, data and temp files, made fresh before it and removed after it, and
// with the dummy SDL drivers. So a test's result never depends on what an earlier run, another
// checkout or the user left behind, two checkouts testing at once never share a file, and a
// test run by hand opens no window and plays no sound.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "lm-test-";

void remove_quietly(const fs::path& dir) {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

// A new folder under `base` that no other process can be given, with the four below it. Its
// name carries this process's id, so a run that was killed leaves folders a later run can tell
// are nobody's.
fs::path make_own_folder(const fs::path& base) {
    std::string name = (base / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        perror(name.c_str());
        std::exit(2); // a test outside its own folders would touch shared ones
    }
    const fs::path dir(buf.data());
    for (const char* sub : {"cache", "config", "data", "tmp"})
        fs::create_directory(dir / sub);
    return dir;
}

// Folders that runs killed before their end left under `base` (their process is gone).
void sweep_left_behind(const fs::path& base) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::string(kPrefix).size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            remove_quietly(e.path());
    }
}

void use_folder(const fs::path& dir) {
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    // GoogleTest's TempDir() reads this one, and wants the slash at the end.
    setenv("TEST_TMPDIR", ((dir / "tmp").string() + "/").c_str(), 1);
}

// The folders in use now, removed at the end of the program however it ends normally (a test
// that calls exit() included).
fs::path process_folder, test_folder;
void remove_all_folders() {
    remove_quietly(test_folder);
    remove_quietly(process_folder);
    test_folder.clear();
    process_folder.clear();
}

// Suite set-ups and anything between tests use the program's folder; each test gets its own
// beside it. Nothing is made for a run that only lists the tests.
class OwnFolders : public ::testing::EmptyTestEventListener {
  public:
    explicit OwnFolders(fs::path base) : base_(std::move(base)) {}

    void OnTestProgramStart(const ::testing::UnitTest&) override {
        sweep_left_behind(base_);
        process_folder = make_own_folder(base_);
        use_folder(process_folder);
        std::atexit(remove_all_folders);
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        test_folder = make_own_folder(base_);
        use_folder(test_folder);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        use_folder(process_folder);
        remove_quietly(test_folder);
        test_folder.clear();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { remove_all_folders(); }

  private:
    fs::path base_;
};

fs::path base_folder() {
    // ctest gives the build's own folder; by hand, the user's temp folder (names made unique).
    for (const char* var : {"TEST_TMPDIR", "TMPDIR"})
        if (const char* v = std::getenv(var); v && *v == '/') return v;
    return "/tmp";
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game's own assets, whatever the shell points the game at.
    unsetenv("LITTLE_MASON_ASSETS");
    unsetenv("LITTLE_MASON_REPORT_FIRST_FRAME");
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnFolders(base_folder()));
    return RUN_ALL_TESTS();
}
