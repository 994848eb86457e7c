/*
 * Names an ad kind by using its enum value as a table index, so both orders must match; at()
 * throws for a value outside the table.
 */
#include "ads/types.h"

#include <array>

namespace lm::ads {

std::string_view to_string(AdKind kind) {
    static constexpr std::array<std::string_view, 3> names = {"banner", "interstitial", "rewarded"};
    return names.at(static_cast<size_t>(kind));
}

} // namespace lm::ads
