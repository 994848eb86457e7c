#pragma once
// The stored preferences, read only: a small JSON object of whole numbers in the user's data
// directory ($XDG_DATA_HOME/little-mason/prefs.json), e.g. { "ConsentSet": 1 }. The game never
// writes it; a missing file means every preference is absent.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lm::game {

class StoredPrefs {
  public:
    // The text of a prefs file; on a problem returns no prefs and says why.
    static StoredPrefs parse(std::string_view json_text, std::string& problem);
    // A missing file gives no prefs and no problem.
    static StoredPrefs read_file(const std::string& path, std::string& problem);

    std::optional<int> get(std::string_view key) const;
    bool empty() const { return values_.empty(); }

  private:
    std::map<std::string, int, std::less<>> values_;
};

// $XDG_DATA_HOME/little-mason/prefs.json, else ~/.local/share/little-mason/prefs.json;
// empty when neither variable is set.
std::string prefs_file_path();

} // namespace lm::game
