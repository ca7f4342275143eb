/*
 * Describes the Triassic map as constant data and leaves its building and running to the shared
 * era_map code. The tables have static storage, so the map may go on referring to them after
 * carte_T() returns.
 */
#include "game/trias/carte_trias.hpp"

#include "game/dispose_all.hpp"

namespace game::trias::carte_trias {

namespace {

using namespace common::era_map;

// Destinations are screen paths and must match rows of the scene table, or the fallback menu opens
// instead. `direct` and `afterFlight` are the same for three places; the sea alone differs, with
// the briefing as `direct` and the cut scene as `afterFlight`. The camp must stay first, because
// the idle positions below are read from places[0].
constexpr Place places[] = {
    {.shipPos = "trias_camps",
     .picture = {"p8_but_camps", "images/trias/p8_but_camps.png", 277, 94, 311, 565},
     .zone = {140, 400, 350, 300},
     .ship = {388, 500}, .marker = {341, 510},
     .direct = "trias.trias_camp", .afterFlight = "trias.trias_camp", .arrivalTimer = "camp"},
    {.shipPos = "trias_mare",
     .picture = {"p8_but_explo", "images/trias/p8_but_explo.png", 307, 153, 776, 930},
     .zone = {630, 830, 500, 234},
     .ship = {870, 840}, .marker = {810, 845},
     .direct = "trias.p_explo", .afterFlight = "trias.p_explo", .arrivalTimer = "timer_go_mare"},
    {.shipPos = "trias_volc",
     .picture = {"p8_but_volcan", "images/trias/p8_but_volcan.png", 210, 141, 1744, 676},
     .zone = {1400, 300, 500, 500},
     .ship = {1630, 585}, .marker = {1783, 597},
     .direct = "trias.p_volcan", .afterFlight = "trias.p_volcan", .arrivalTimer = "go_volcan"},
    // At sea the machine has no shadow, and the flag waves on during the flight.
    {.shipPos = "trias_thetis",
     .picture = {"p8_but_ssmarin", "images/trias/p8_but_ssmarin.png", 159, 152, 1753, 1252},
     .zone = {1500, 1100, 500, 234},
     .ship = {1900, 1230}, .marker = {1783, 1168},
     .direct = "trias.trias_marinBrief", .afterFlight = "trias.trias_ssmarin_cut", .arrivalTimer = "go_thetis",
     .keepsFlagWaving = true, .hidesShadow = true},
};

constexpr Picture topBar{"p8_topbar", "images/trias/p8_topbar.png", 1956, 140, 1036, 92};

// `cuePlayed` is the address of the variable, not a copy, so a map built later meets its current
// value.
const Era trias{
    .map = {"p8_map_globale", "images/trias/p8_map_globale.jpg", 2725, 1536, 1024, 768},
    .topBar = &topBar,
    .places = places,
    .icons = {},
    .idleShip = places[0].ship,  // "temp" or another era's place: at the camp
    .idleMarker = places[0].marker,
    .clueCounter = "trias_indice",
    .objectCounter = "trias_objet",
    .cuePlayed = &dispose_all::soundMem1,
    .cueToolbarMs = 6500,
};

}  // namespace

const Era& era() { return trias; }

engine::GroupPtr carte_T() { return build(trias); }

}  // namespace game::trias::carte_trias
