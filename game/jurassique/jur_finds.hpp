// Finds of the Jurassic: the era's counters and the rows of its dinosaurs
// and objects, for the discovery steps. The era's labels settle to 0.8 and
// fade out out-quadratic.
#pragma once

#include "game/common/discovery.hpp"

namespace game::jurassique::jur_finds {

using common::discovery::Dinosaur;
using common::discovery::Era;
using common::discovery::Object;

inline constexpr Era era{"jur_indice", "jur_objet", "jurassique.jur_camps"};

// Othnielia, in the block-3 centre of the labyrinth: its name a little
// smaller, at the top of its zone, with the object sound.
inline constexpr Dinosaur othnielia{"J_oni",
                                    "Othnielia",
                                    {.x = 700, .y = 1000, .centred = true, .sizeDown = 5, .alpha = 0.8f,
                                     .fadeInMs = 1000, .dy = -40, .moveMs = 4000, .fadeOutAfterMs = 3500,
                                     .fadeOutMs = 3000, .fadeOutEases = true},
                                    "find_object"};

// The iron meteorite of the labyrinth's block-2 dead end: "Objet trouvé !"
// just above it.
inline constexpr float meteoriteX = 1720, meteoriteY = 1270;
inline constexpr Object meteorite{"meteorite", meteoriteX, meteoriteY - 90, 0.8f, 0.8f, 1.1f, nullptr, false, true};

}  // namespace game::jurassique::jur_finds
