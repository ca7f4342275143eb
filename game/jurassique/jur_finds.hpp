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

// The Dryosaurus of the door room: recorded without a sound, its name at
// once, over its feet.
inline constexpr Dinosaur dryosaurus{"J_dryo",
                                     "Dryosaurus",
                                     {.x = 550, .y = 880, .centred = true, .alpha = 0.8f, .fadeInMs = 1000,
                                      .dy = -40, .moveMs = 4000, .fadeOutAfterMs = 3500, .fadeOutMs = 3000,
                                      .fadeOutEases = true},
                                     nullptr};

// The Archaeopteryx of the rock-pile room: its name fades in beside it and
// stays a little longer.
inline constexpr Dinosaur archaeopteryx{"J_archeo",
                                        "Archaeopteryx",
                                        {.x = 600, .y = 450, .centred = true, .fadesIn = true, .alpha = 0.8f,
                                         .fadeInMs = 1000, .dy = -100, .moveMs = 4000, .fadeOutAfterMs = 5000,
                                         .fadeOutMs = 3000, .fadeOutEases = true}};

// The feather the Archaeopteryx drops, where it lands in the rock-pile room.
inline constexpr Object feather{"plume", 555, 1150, 0.8f, 0.8f, 1.1f, nullptr, false, true};

// The iron meteorite of the labyrinth's block-2 dead end: "Objet trouvé !"
// just above it.
inline constexpr float meteoriteX = 1720, meteoriteY = 1270;
inline constexpr Object meteorite{"meteorite", meteoriteX, meteoriteY - 90, 0.8f, 0.8f, 1.1f, nullptr, false, true};

}  // namespace game::jurassique::jur_finds
