// The main of every test binary: each test runs with folders of its own for the cache (the
// kept pictures), config, data and temp files, made fresh before it and removed after it, and
// with the dummy SDL drivers. So a test's result never depends on what an earlier run, another
// checkout or the user left behind, two checkouts testing at once never share a file, and a
// test run by hand opens no window and plays no sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new folder under `base` that no other process can be given, with the four below it.
fs::path make_own_folder(const fs::path& base) {
    std::string name = (base / "lm-test-XXXXXX").string();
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

void use_folder(const fs::path& dir) {
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    // GoogleTest's TempDir() reads this one, and wants the slash at the end.
    setenv("TEST_TMPDIR", ((dir / "tmp").string() + "/").c_str(), 1);
}

// Suite set-ups and anything before the first test use the binary's folder; each test
// gets its own beside it.
class OwnFolders : public ::testing::EmptyTestEventListener {
  public:
    explicit OwnFolders(fs::path base) : base_(std::move(base)), process_(make_own_folder(base_)) {
        use_folder(process_);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { remove(process_); }

    void OnTestStart(const ::testing::TestInfo&) override {
        test_ = make_own_folder(base_);
        use_folder(test_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        use_folder(process_);
        remove(test_);
    }

  private:
    static void remove(const fs::path& dir) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path base_, process_, test_;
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
