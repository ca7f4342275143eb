/*
 * Lays out the Jurassic screen as a constant table, from which the shared era_library code builds
 * the display group. Thumbnail, silhouette and label have separate positions because the pictures
 * do not share one anchor point.
 */
#include "game/interface/bibliotheque_jur.hpp"

namespace game::interface::bibliotheque_jur {

using namespace common::era_library;

namespace {
// clang-format off
constexpr Place places[] = {
    // name              thumbnail      silhouette     name label
    {"Dryosaurus",     {220, 479},   {220, 475},   {230, 620}},
    {"Stegosaurus",    {1036, 499},  {1037, 496},  {1020, 620}},
    {"Allosaurus",     {1792, 502},  {1792, 498},  {1810, 620}},
    {"apatosaurus",    {231, 825},   {231, 818},   {245, 930}},
    {"Diplodocus",     {1050, 832},  {1050, 826},  {1035, 930}},
    {"Othnielia",      {1778, 835},  {1778, 830},  {1810, 930}},
    {"Ceratosaurus",   {279, 1173},  {279, 1163},  {260, 1290}},
    {"Brachiosaurus",  {757, 1160},  {751, 1152},  {770, 1290},  true},
    {"Pterodactylus",  {1287, 1177}, {1290, 1168}, {1290, 1290}, true},
    {"Archeopteryx",   {1812, 1188}, {1812, 1179}, {1810, 1290}},
};
// clang-format on
}  // namespace

// The header declares this object extern, which gives the const external linkage so that other
// files can name it. Brachiosaurus and Pterodactylus set the trailing flag of Place; the other
// rows leave it at its default.
const Library library{common::roster::Era::Jurassique, "p6_menu_jurassique.png", 40, places};

engine::GroupPtr new_() { return build(library); }

}  // namespace game::interface::bibliotheque_jur
