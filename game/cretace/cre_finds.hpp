// Every find of the Cretaceous explorations: its key, its label and how its
// step differs. The two lake shores, the misty cliff, the pterosaur clue scene
// and the tyrannosaur nest run the discovery steps with these rows.
#pragma once

#include "game/common/discovery.hpp"

namespace game::cretace::cre_finds {

using common::discovery::Clue;
using common::discovery::Dinosaur;
using common::discovery::Era;
using common::discovery::Label;
using common::discovery::Object;

inline constexpr Era era{"cre_indice", "cre_objet", "cretace.cre_camps"};

// A name shows fully opaque where the row says, settles to 0.8 within a
// second, rises by `rise` over four, and fades out over three from 3.5 s on.
constexpr Label shoreLabel(float x, float y, float rise, int sizeDown = 0) {
    return {.x = x, .y = y, .centred = true, .sizeDown = sizeDown, .alpha = 0.8f, .fadeInMs = 1000, .dy = -rise,
            .moveMs = 4000, .fadeOutAfterMs = 3500, .fadeOutMs = 3000, .fadeOutEases = true};
}

// The first lake shore. The Corythosaurus's name shows 300 right of where its
// walk has brought it (the row's x is that offset; the screen adds the walk).
inline constexpr Dinosaur lambeo{"C_lambeo", "Lambeosaurus", shoreLabel(750, 1200, 70)};
inline constexpr Dinosaur corytho{"C_corytho", "corythosaurus", shoreLabel(300, 600, 70)};
inline constexpr Dinosaur para{"C_para", "Parasaurolophus", shoreLabel(800, 850, 70)};

// The second lake shore.
inline constexpr Dinosaur penta{"C_penta", "Pentaceratops", shoreLabel(250, 550, 100)};
inline constexpr Dinosaur trice{"C_trice", "Triceratops", shoreLabel(1100, 520, 100)};
inline constexpr Dinosaur raptor{"C_raptor", "Utahraptor", shoreLabel(1850, 800, 100)};
inline constexpr Dinosaur anky{"C_anky", "Ankylosaurus", shoreLabel(600, 980, 70)};
inline constexpr Dinosaur trood{"C_trood", "Troodon", shoreLabel(1050, 1050, 100, 5)};

// The eight dinosaurs of the two shores, whose records bring the completion icon.
inline constexpr const char* shoreDinosaurs[] = {"C_lambeo", "C_corytho", "C_para",  "C_penta",
                                                 "C_trice",  "C_raptor",  "C_anky", "C_trood"};

// The misty cliff's Pteranodon is recorded without a sound.
inline constexpr Dinosaur ptera{"C_ptera", "Pteranodon", shoreLabel(300, 600, 20, 5), nullptr};

// The egg of the second shore (the inventory's hint follows) and the cliff's amber.
inline constexpr Object oeuf{"oeuf", 1490, 1100, 0.8f, 0.8f, 1.1f, nullptr, true, true};
inline constexpr Object ambre{"ambre", 1780, 1200, 0.8f, 0.8f, 1.1f, nullptr, false, true};

// The two clue cards: built with their scenes, centred, turning 600 degrees in
// 30 s, the ground clue gone in 300 ms. Taking the pterosaur clue brings the
// resume point to the camp at once; the nest leaves that to the inventory.
inline constexpr Clue ptero{"indice_ptero", "indice pteranodon",
                            {.picture = "images/trias/p7_indice_ptero.png", .width = 323, .height = 270, .x = 1350,
                             .y = 980, .centred = true, .turnMs = 30000, .builtAhead = true},
                            300, true};
// The nest's clue stands out to the left of its wheel, the card placed by its middle.
inline constexpr Clue tyran{"indice_tyran", "indice tyranosaure",
                            {.picture = "images/trias/p7_indice_tyran.png", .width = 598, .height = 361, .x = 1000,
                             .y = 1130, .centred = true, .clueDx = 465 - 611, .clueDy = 568 - 582, .turnMs = 30000,
                             .builtAhead = true},
                            300};

}  // namespace game::cretace::cre_finds
