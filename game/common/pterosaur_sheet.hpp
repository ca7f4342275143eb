// The pterodactyl sprite sheet that sends flocks across the Jurassic skies
// (the valley's, the meadow's) and, mirrored, the Cretaceous ones: ten frames
// of 241 x 244 in a 1024 x 1024 picture, and the flight that plays frames 1
// to 9 forwards in 500 ms without end. A particle type takes both:
//
//   {"ptero", {.sheet = pterosaurs::sheet(), .sequence = pterosaurs::flight, ...}}
#pragma once

#include <string>

#include "engine/sprite.hpp"

namespace game::common::pterosaurs {

inline constexpr const char* picture = "sprite/pterod.png";
inline constexpr const char* mirroredPicture = "sprite/pterod_mir.png";

// The sheet of that picture (both pictures share the one frame table).
engine::SheetPtr sheet(const std::string& path = picture);

inline const engine::SpriteSequence flight{.name = "and1369", .start = 1, .count = 9, .time = 500, .loopCount = 0};

}  // namespace game::common::pterosaurs
