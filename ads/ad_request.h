#pragma once
// What the game sends with each load: targeting keywords and network extras such as npa=1
// (non-personalised ads, which a game for children must always ask for).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lm::ads {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string, std::less<>> extras;

    // Empty when the key was not set.
    std::string_view extra(std::string_view key) const;
    bool has_keyword(std::string_view keyword) const;
    bool operator==(const AdRequest&) const = default;
};

class AdRequestBuilder {
  public:
    // A keyword given twice is kept once.
    AdRequestBuilder& add_keyword(std::string_view keyword);
    // A key given twice keeps the last value.
    AdRequestBuilder& add_extra(std::string_view key, std::string_view value);
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

} // namespace lm::ads
