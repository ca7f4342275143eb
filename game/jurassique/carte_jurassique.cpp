#include "game/jurassique/carte_jurassique.hpp"

#include "game/dispose_all.hpp"

namespace game::jurassique::carte_jurassique {

namespace {

using namespace common::era_map;

constexpr Place places[] = {
    {.shipPos = "jur_camps",
     .picture = {"p9_but_camps", "images/jurassique/p9_but_camps.png", 310, 100, 390, 1240},
     .zone = {230, 1130, 300, 400},
     .ship = {500, 1155}, .marker = {420, 1182},
     .direct = "jurassique.jur_camps", .afterFlight = "jurassique.jur_camps", .arrivalTimer = "camp"},
    // The flight to the valley leaves the flag waving.
    {.shipPos = "jur_explo",
     .picture = {"p9_but_explo", "images/jurassique/p9_but_explo.png", 228, 153, 727, 545},
     .zone = {570, 450, 300, 200},
     .ship = {850, 460}, .marker = {763, 460},
     .direct = "jurassique.jur_explo1", .afterFlight = "jurassique.jur_explo1", .arrivalTimer = "go_explo",
     .keepsFlagWaving = true},
    {.shipPos = "jur_stego",
     .picture = {"p9_but_stego", "images/jurassique/p9_but_stego.png", 234, 150, 1554, 772},
     .zone = {1400, 680, 300, 200},
     .ship = {1650, 650}, .marker = {1586, 688},
     .direct = "jurassique.jur_steg1", .afterFlight = "jurassique.jur_steg1", .arrivalTimer = "go_stego"},
    {.shipPos = "jur_lab",
     .picture = {"p9_but_lab", "images/jurassique/p9_but_lab.png", 274, 186, 1743, 1184},
     .zone = {1600, 1050, 300, 250},
     .ship = {1550, 1150}, .marker = {1783, 1238},
     .direct = "jurassique.lab_entre", .afterFlight = "jurassique.lab_entre", .arrivalTimer = "go_lab"},
};

constexpr ReplayIcon icons[] = {
    {"initRado", {"icon_rado", "images/jurassique/icon_rado.png", 66, 66, 1900, 1270}, "jur_lab",
     "jurassique.jur_radobrief"},
    {"initStego", {"icon_stego", "images/jurassique/icon_stego.png", 66, 66, 1800, 650}, "jur_stego",
     "jurassique.jur_stegBrief"},
};

const Era jurassique{
    .map = {"p9_cart_jur", "images/jurassique/p9_cart_jur.jpg", 2725, 1540, 1024, 768},
    .topBar = nullptr,
    .places = places,
    .icons = icons,
    // "temp" or another era's place: where the machine and the marker are drawn.
    .idleShip = {388, 500},
    .idleMarker = {341.5f, 509},
    .clueCounter = "jur_indice",
    .objectCounter = "jur_objet",
    .cuePlayed = &dispose_all::soundMem2,
    .cueToolbarMs = 0,
};

}  // namespace

const Era& era() { return jurassique; }

engine::GroupPtr new_() { return screen(jurassique); }

}  // namespace game::jurassique::carte_jurassique
