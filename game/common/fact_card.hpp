// The fact card: one screen filled with the data of each of the 28 dinosaurs.
//
// A card module under `fiches.` holds only its `Card` (texts, pictures,
// globe, layout) and builds itself with `build`. Positions are in the card
// frame: the 2048 x 1536 content space as the card stands before it is fitted
// to the screen. Pictures and one-line texts are placed by their centre, text
// boxes by their top-left corner.
#pragma once

#include <span>
#include <string_view>

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::fact_card {

struct Point {
    float x, y;
};

enum class Icon { Meat, Plant };

// A left-aligned text box: top-left corner, width and font size (height fixed per kind).
struct Box {
    float left, top, width, size;
};

// Columns 1 to 5: screen, title, era library, meaning line, diet line and icon.
struct Title {
    std::string_view text;
    float size = 80;
    Point centre{400, 230};
};
struct Texts {
    std::string_view module;
    Title title;
    std::string_view library;   // where the return button leads
    std::string_view meaning;   // empty: the card has no meaning line
    std::string_view diet;
    Icon icon;
};

// Columns 6 to 8.
struct Lines {
    std::string_view period;
    std::string_view size;
    std::string_view fossils;
};

// Columns 10 to 12: the painting, the library thumbnail and the little person beside it.
using kit::Picture;
struct Figure {
    Point centre;
    float scale;
};
enum class Overlap { ThumbnailInFront, FigureInFront };
struct Pictures {
    Picture illustration;
    Picture thumbnail;  // a negative x scale mirrors it
    Figure figure;
    Overlap overlap = Overlap::ThumbnailInFront;
};

// Columns 13 and 14: the world map slides from `mapStart` to x `mapEndX`, then the dots light up.
struct Dot {
    Point centre;
    double delay;  // ms from the opening
};
struct Globe {
    float mapEndX;
    std::span<const Dot> dots;
    double fade = 500;  // ms
    Point mapStart{600, 880};
};

// Column 16: where the card's boxes and return button stand.
struct Layout {
    Box diet{-24, 410, 250, 28};
    Box period{-24, 510, 350, 28};
    Box size{450, 410, 300, 28};
    Box fossils{-10, 1000, 380, 26};
    Box description{430, 680, 450, 32};
    Point meatIcon{285, 447};
    float returnPlateX = 1630;
    float returnScale = 1.1f;
    float returnLabelX = 1625;
};

struct Card {
    Texts texts;
    Lines lines;
    std::string_view description;  // column 9; paragraphs apart by an empty line
    Pictures pictures;
    Globe globe;
    std::string_view event;        // column 15: the analytics event, empty for none
    Layout layout;
};

// Object names a test or a screen may look for.
namespace names {
constexpr std::string_view card = "fiche";
constexpr std::string_view map = "map";
constexpr std::string_view returnPlate = "btn_eretour";
}  // namespace names

// The fixed parts of every card. The rows without a place stand where the
// card's own table says (its layout, its globe, its figure).
namespace fixed {
constexpr Picture background{"p18_fon_fiche", "images/bibliotheque/p18_fon_fiche.jpg", 2500, 1536, 1027, 768};
constexpr Picture returnPlate{names::returnPlate, "images/bibliotheque/p18_btn_eretour.png", 420, 84, 0, 1200};
constexpr Picture meat{"steak", "images/bibliotheque/p18_steak.png", 144, 92};
constexpr Picture plant{"plante", "images/bibliotheque/p18_plante.png", 135, 125, 280, 454};
constexpr float globeScale = 0.925f;
constexpr Picture globe{"p18_glob", "images/bibliotheque/p18_glob.png", 314, 314, 158, 835, 1, globeScale, globeScale};
constexpr float globeDiameter = 290;  // the disc the map shows through without a mask picture
constexpr Picture map{names::map, "images/bibliotheque/p18_map.png", 704, 368};
constexpr std::string_view mask = "images/bibliotheque/p18_maskmap.png";
constexpr Point maskCentre{347, 872};
constexpr Picture dot{"dotLUM", "images/bibliotheque/p18_dotlum.png", 61, 61, 0, 0, 0};
constexpr Picture figure{"grouillot", "images/bibliotheque/grouillot.png", 35, 49};
constexpr std::string_view returnLabel = "Retour au sommaire";
constexpr float textColour[3] = {139, 95, 4};
constexpr double mapSlideMs = 2000;
constexpr float textHeight = 300;
constexpr float descriptionHeight = 800;
}  // namespace fixed

// Builds the card for the screen: the toolbar the way in asks for, the
// analytics event, the card itself with its globe animation and return
// button, fitted to the display. Returns the card's root group.
engine::GroupPtr build(const Card& card);

}  // namespace game::common::fact_card
