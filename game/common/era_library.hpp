// The era library page: one template for the Triassic, Jurassic and
// Cretaceous libraries, filled by each library's table of places.
//
// Each dinosaur of the era shows its silhouette until it is met, then its
// colour thumbnail, which opens its fact card; its name stands under its place
// and pulses while the card was never opened. Two tabs lead to the other eras.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "game/common/fact_card.hpp"
#include "game/common/roster.hpp"
#include "game/common/rows.hpp"

namespace game::common::era_library {

using fact_card::Point;

// One dinosaur's place on the page (before the raise of the tab-and-dinosaurs group).
struct Place {
    std::string_view name;  // the roster's library name, a check on the row order
    Point thumbnail, silhouette, label;
    bool brightFirst = false;  // its pulse starts with the brightening half
};

struct Library {
    roster::Era era;
    std::string_view tabBar;  // picture of the folder "images/bibliotheque/"
    float labelSize;
    std::span<const Place> places;  // in roster order
};

// Object names a test may look for.
namespace names {
constexpr std::string_view page = "bibliotheque";
constexpr std::string_view back = "btn_retour";
std::string tab(roster::Era era);
std::string thumbnail(std::string_view key);
std::string silhouette(std::string_view key);
std::string label(std::string_view key);
}  // namespace names

// The fixed parts of every library page. The back button stands where
// `backButtonCentre` says; the tab bar shows the library's own picture.
namespace fixed {
constexpr kit::Picture background{"fond_biblio", "images/bibliotheque/p6_fond_biblio.jpg", 2048, 1420, 1024, 710};
constexpr kit::Picture backButton{names::back, "images/interface/aide/btn_retour.png", 297, 113, 0, 0, 1, 1.05f, 1.05f};
constexpr kit::Picture tabBar{"", "", 979, 137, 1031, 276};
constexpr float raise = 30;
constexpr std::string_view labelFont = "Lobster";
constexpr double pulseHalfMs = 400;
constexpr float pulseLow = 0.5f;
constexpr std::string_view menu = "interface.p_menu";
// The era tabs laid over the painted tabs; a library has no tab of its own era.
struct Tab {
    roster::Era era;
    kit::Zone zone;
};
constexpr Tab tabs[] = {
    {roster::Era::Trias, {610, 230, 200, 100}},
    {roster::Era::Jurassique, {880, 230, 280, 100}},
    {roster::Era::Cretace, {1200, 230, 280, 100}},
};
}  // namespace fixed

// Builds the library page for the screen and returns its root group.
engine::GroupPtr build(const Library& library);

// Where the back button stands on the page, for the device's screen.
Point backButtonCentre();

}  // namespace game::common::era_library
