/*
 * Looks up and fills in the keywords and extras of a load request.
 */
#include "ads/ad_request.h"

#include <algorithm>

namespace lm::ads {

std::string_view AdRequest::extra(std::string_view key) const {
    auto it = extras.find(key);
    // The view points into the map's own string, so it lasts only as long as that entry. A key set
    // to an empty value looks the same as one not set.
    return it == extras.end() ? std::string_view{} : std::string_view{it->second};
}

bool AdRequest::has_keyword(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

AdRequestBuilder& AdRequestBuilder::add_keyword(std::string_view keyword) {
    if (!request_.has_keyword(keyword)) request_.keywords.emplace_back(keyword);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::add_extra(std::string_view key, std::string_view value) {
    request_.extras.insert_or_assign(std::string(key), std::string(value));
    return *this;
}

} // namespace lm::ads
