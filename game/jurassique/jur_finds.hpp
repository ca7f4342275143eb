// Finds of the Jurassic: the era's counters and the rows of its dinosaurs,
// objects and clue, for the discovery steps, and the completion icon of its
// explorations (the meadow and the waterfall). The era's labels settle to 0.8
// and fade out out-quadratic.
#pragma once

#include "game/common/completion_icon.hpp"
#include "game/common/discovery.hpp"
#include "game/dispose_all.hpp"

namespace game::jurassique::jur_finds {

using common::discovery::Clue;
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

// The Ceratosaurus of the labyrinth's block-3 dead end: its name at once,
// over its head, rising a long way.
inline constexpr Dinosaur ceratosaurus{"J_cera",
                                       "Ceratosaurus",
                                       {.x = 900, .y = 350, .centred = true, .alpha = 0.8f, .fadeInMs = 1000,
                                        .dy = -100, .moveMs = 4000, .fadeOutAfterMs = 3500, .fadeOutMs = 3000,
                                        .fadeOutEases = true}};

// The starfish fossil on the Ceratosaurus room's ledge: "Objet trouvé !" just above it.
inline constexpr float fossilX = 282, fossilY = 380;
inline constexpr Object fossil{"fossile", 280, 300, 0.8f, 0.8f, 1.1f, nullptr, false, true};

// The iron meteorite of the labyrinth's block-2 dead end, on the ground near
// the lower right corner; on a screen whose visible band ends higher it lies
// that much higher, in sight above the toolbar. "Objet trouvé !" shows just
// above it, wherever it lies.
inline constexpr float meteoriteX = 1720, meteoriteY = 1270, meteoriteLabelAbove = 90;
inline constexpr Object meteorite{"meteorite", meteoriteX, meteoriteY - meteoriteLabelAbove, 0.8f, 0.8f, 1.1f,
                                  nullptr, false, true};

// The tooth by the falls: its label grows beside it, and it fades out-quadratic.
inline constexpr Object tooth{"dent", 1850, 1100, 0.8f, 0.8f, 1.1f, nullptr, false, true};

// The raft clue: its card is built with the cave, centred, and turns for 30 s;
// taking it makes the camp the resume point (the inventory then greets it as
// a new clue) and turns the music and the falls down.
inline constexpr Clue raft{"indice_rado", "indice radeau",
                           {.picture = "images/trias/p7_indice_rado.png", .width = 323, .height = 270, .x = 1150,
                            .y = 1070, .centred = true, .turnMs = 30000, .builtAhead = true},
                           300, true, true};

// The map icon of a finished exploration: the first completion of a launch
// waits for the end-of-activity voice (2.5 s) and the robot's click (5 s),
// then grows in; later ones grow in at once.
constexpr common::completion::Icon explorationDone(float x, float y) {
    return {.picture = common::completion::mapIcon(x, y, true), .firstOfLaunch = &dispose_all::flagActiv,
            .voiceMs = 2500, .robotSound = "robot_6", .robotSoundMs = 5000, .growDelayMs = 5000, .growMs = 500,
            .laterGrowMs = 500, .click = "but_blip1", .target = "jurassique.carte_jurassique"};
}

}  // namespace game::jurassique::jur_finds
