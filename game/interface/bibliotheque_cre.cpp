/*
 * Describes one library screen as data and leaves the building to the shared era_library code. A
 * row ties a dinosaur to the positions of its thumbnail, silhouette and name label, and new_()
 * passes the whole description to build().
 */
#include "game/interface/bibliotheque_cre.hpp"

namespace game::interface::bibliotheque_cre {

using namespace common::era_library;

namespace {
// clang-format off
constexpr Place places[] = {
    // name              thumbnail      silhouette     name label
    {"Pentaceratops",   {267, 478},   {237, 471},   {230, 620}},
    {"Triceratops",     {1016, 485},  {1016, 478},  {1020, 620}},
    {"Utahraptor",      {1840, 485},  {1840, 490},  {1810, 620}},
    {"Corythosaurus",   {183, 827},   {183, 819},   {245, 930}},
    {"Parasaurolophus", {974, 826},   {972, 818},   {1035, 930}},
    {"Lambeosaurus",    {1767, 826},  {1764, 820},  {1810, 930}},
    {"Pteranodon",      {245, 1173},  {245, 1167},  {240, 1290}},
    {"Troodon",         {789, 1177},  {790, 1167},  {770, 1290}},
    {"Ankylosaurus",    {1304, 1173}, {1311, 1166}, {1290, 1290}},
    {"Tyrannosaurus",   {1803, 1179}, {1803, 1171}, {1810, 1290}},
};
// clang-format on
}  // namespace

// The ten places form rows of three, three and four, with labels at heights 620, 930 and 1290;
// moving a dinosaur means changing its three positions together.
const Library library{common::roster::Era::Cretace, "p6_menu_cretace.png", 40, places};

engine::GroupPtr new_() { return build(library); }

}  // namespace game::interface::bibliotheque_cre
