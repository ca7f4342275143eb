#include "game/cretace/carte_cretace.hpp"

#include "game/dispose_all.hpp"

namespace game::cretace::carte_cretace {

namespace {

using namespace common::era_map;

constexpr Place places[] = {
    {.shipPos = "cre_camps",
     .picture = {"p10_but_camps", "images/cretace/p10_but_camps.png", 277, 151, 977, 1191},
     .zone = {830, 1030, 300, 300},
     .ship = {1100, 1250}, .marker = {1017, 1227},
     .direct = "cretace.cre_camps", .afterFlight = "cretace.cre_camps", .arrivalTimer = "go_camps"},
    // The flag waves on during the flight to the lake shore.
    {.shipPos = "cre_explo",
     .picture = {"p10_but_explo", "images/cretace/p10_but_explo.png", 250, 186, 183, 684},
     .zone = {40, 580, 550, 500},
     .ship = {320, 750}, .marker = {220, 737},
     .direct = "cretace.cre_explo1", .afterFlight = "cretace.cre_explo1", .arrivalTimer = "go_explo",
     .keepsFlagWaving = true},
    {.shipPos = "cre_ptero",
     .picture = {"p10_but_ptero", "images/cretace/p10_but_ptero.png", 323, 190, 1147, 404},
     .zone = {995, 300, 700, 250},
     .ship = {1280, 480}, .marker = {1174, 460},
     .direct = "cretace.cre_flight_intro", .afterFlight = "cretace.cre_flight_intro", .arrivalTimer = "go_ptero"},
    // Standing there, the race starts at once; flying there, the chase film comes first.
    {.shipPos = "cre_tyran",
     .picture = {"p10_but_tyran", "images/cretace/p10_but_tyran.png", 215, 198, 1573, 1108},
     .zone = {1450, 800, 400, 450},
     .ship = {1700, 1200}, .marker = {1604, 1168},
     .direct = "cretace.cre_tyran", .afterFlight = "cretace.cre_tyranIntro", .arrivalTimer = "go_tyran"},
};

// The race's icon is set up first. The flight's stays silent when tapped in
// the visit that reveals it.
constexpr ReplayIcon icons[] = {
    {.gameKey = "initTyran",
     .picture = {"icon_tyran", "images/cretace/icon_tyran.png", 66, 66, 1900, 980},
     .shipPos = "cre_tyran",
     .scene = "cretace.cre_tyranBrief"},
    {.gameKey = "initPtero",
     .picture = {"icon_flight", "images/cretace/icon_flight.png", 66, 66, 1400, 300},
     .shipPos = "cre_ptero",
     .scene = "cretace.cre_flightBrief",
     .silentWhenRevealed = true},
};

const Era cretace{
    .map = {"p10_fond_jur", "images/cretace/p10_fond_jur.jpg", 2725, 1536, 1024, 768},
    .topBar = nullptr,
    .places = places,
    .icons = icons,
    // "temp" or another era's place: where the machine and the marker are drawn.
    .idleShip = {388, 500},
    .idleMarker = {341.5f, 509},
    .clueCounter = "cre_indice",
    .objectCounter = "cre_objet",
    .cuePlayed = &dispose_all::soundMem3,
    .cueToolbarMs = 0,
};

}  // namespace

const common::era_map::Era& era() { return cretace; }

engine::GroupPtr new_() { return screen(cretace); }

}  // namespace game::cretace::carte_cretace
