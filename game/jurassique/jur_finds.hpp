// The finds of the Jurassic: each one's key, its label and how its step
// differs. The era's scenes run the discovery steps with these rows.
#pragma once

#include "game/common/discovery.hpp"

namespace game::jurassique::jur_finds {

using common::discovery::Dinosaur;
using common::discovery::Era;

inline constexpr Era era{"jur_indice", "jur_objet", "jurassique.jur_camps"};

// The river: either stegosaurus records it; the name settles to 0.8 and rises.
inline constexpr Dinosaur stego{"J_stego",
                                "Stegosaurus",
                                {.x = 1400, .y = 730, .centred = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -100,
                                 .moveMs = 4000, .fadeOutAfterMs = 3500, .fadeOutMs = 3000, .fadeOutEases = true}};
// The fight: recorded without a sound.
inline constexpr Dinosaur allo{"J_allo",
                               "Allosaurus",
                               {.x = 1700, .y = 800, .centred = true, .dy = -100, .moveMs = 4000,
                                .fadeOutAfterMs = 1300, .fadeOutMs = 3000, .fadeOutEases = true},
                               nullptr};

}  // namespace game::jurassique::jur_finds
