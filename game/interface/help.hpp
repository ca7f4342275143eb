// The help book: a stack of full-page help pictures, a column of six tabs on
// the left (general help, the time machine and the map, the inventory and the
// library, the games with one page per game, the solutions on two pages, a mail
// to the maker) and a back zone to the resume point. It carries the adventure
// toolbar once the player has arrived in an era, the home toolbar before that.
#pragma once

#include <string_view>

#include "engine/display.hpp"

namespace game::interface::help {

engine::GroupPtr new_();

// Object names a test may look for.
namespace names {
constexpr std::string_view book = "help_book";
constexpr std::string_view marker = "help_marker";
constexpr std::string_view backToMenu = "help_back_to_menu";
constexpr std::string_view next = "help_next";
constexpr std::string_view back = "help_back";
constexpr std::string_view gameZones = "help_game_zones";
}  // namespace names

}  // namespace game::interface::help
