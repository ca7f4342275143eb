// The credits and information screen: a mammoth in the snow and the mist, a
// teaser for the maker's next adventures, a column of three link panels (the
// maker's other app in the store, the maker's page on the social network, a
// mail to the maker), a "Crédits " title that shows and hides the credit lines,
// a zone at the right edge back to the summary menu, and the home toolbar.
#pragma once

#include <string_view>

#include "engine/display.hpp"

namespace game::interface::market {

engine::GroupPtr new_();

// Object names a test may look for.
namespace names {
constexpr std::string_view column = "market_column";
constexpr std::string_view rate = "link_rate";
constexpr std::string_view social = "link_social";
constexpr std::string_view mail = "link_mail";
constexpr std::string_view home = "market_home";
constexpr std::string_view title = "credits_title";
constexpr std::string_view maker = "credits_maker";
constexpr std::string_view voices = "credits_voices";
constexpr std::string_view teaser = "market_teaser";
}  // namespace names

}  // namespace game::interface::market
