/*
 * Supplies the Triassic table of places to the shared era_library code, which does the building
 * when new_() is called; this code adds no behaviour of its own.
 */
#include "game/interface/bibliotheque_trias.hpp"

namespace game::interface::bibliotheque_trias {

using namespace common::era_library;

namespace {
// clang-format off
constexpr Place places[] = {
    // name              thumbnail      silhouette     name label
    {"Massospondylus", {270, 479},   {270, 467},   {270, 600}},
    {"Placerias",      {1010, 517},  {1021, 508},  {1020, 600}},
    {"Eudimorphodon",  {1670, 516},  {1670, 507},  {1720, 600}},
    {"Postosuchus",    {255, 866},   {255, 856},   {272, 950}},
    {"Coelophysis",    {1033, 857},  {1040, 847},  {1035, 950}},
    {"Mixosaurus",     {1714, 869},  {1714, 847},  {1725, 950},  true},
    {"Plesiosaurus",   {709, 1193},  {708, 1182},  {720, 1280},  true},
    {"Nothosaurus",    {1359, 1191}, {1361, 1182}, {1370, 1280}},
};
// clang-format on
}  // namespace

// Eight places in rows of three, three and two, with labels at heights 600, 950 and 1280.
// Mixosaurus and Plesiosaurus set the trailing flag of Place.
const Library library{common::roster::Era::Trias, "p6_menu_trias.png", 46, places};

engine::GroupPtr new_() { return build(library); }

}  // namespace game::interface::bibliotheque_trias
