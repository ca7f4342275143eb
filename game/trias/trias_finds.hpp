// Every find of the Triassic: its key, its label and how its step differs.
// The marsh, the river, the ancestors game, the volcano and the dive run the
// discovery steps with these rows.
#pragma once

#include "game/common/discovery.hpp"

namespace game::trias::trias_finds {

using common::discovery::Clue;
using common::discovery::Dinosaur;
using common::discovery::Era;
using common::discovery::Object;

inline constexpr Era era{"trias_indice", "trias_objet", "trias.trias_camp"};

// The marsh (with the library hint) and the river name their labels from an
// origin beside the animal; the other labels are centred on their place.
inline constexpr Dinosaur massosEating{
    "T_massos", "Massospondylus", {.x = 400, .y = 800, .dy = -100, .moveMs = 5000, .fadeOutAfterMs = 2000, .fadeOutMs = 3000}};
inline constexpr Dinosaur massosStanding{
    "T_massos", "Massospondylus", {.x = 1300, .y = 700, .dy = -100, .moveMs = 4000, .fadeOutAfterMs = 1000, .fadeOutMs = 3000}};
inline constexpr Dinosaur coelo{
    "T_coelo", "Coelophysis", {.x = 1600, .y = 1100, .dy = -100, .moveMs = 5000, .fadeOutAfterMs = 2000, .fadeOutMs = 3000}};
// Recorded by itself 2 s after the river opens: no find sound, no medal test.
inline constexpr Dinosaur eudi{"T_eudi",
                               "Eudimorphodon",
                               {.x = 1550, .y = 500, .centred = true, .fadesIn = true, .fadeInMs = 3000, .dx = 100,
                                .moveMs = 3000, .fadeOutAfterMs = 3000, .fadeOutMs = 500},
                               nullptr,
                               false};
inline constexpr Dinosaur placerias{
    "T_place", "Placerias", {.x = 450, .y = 800, .dy = -100, .moveMs = 4000, .fadeOutAfterMs = 1000, .fadeOutMs = 3000}};
inline constexpr Dinosaur posto{
    "T_posto", "Postosuchus", {.x = 1500, .y = 700, .dy = -150, .moveMs = 4000, .fadeOutAfterMs = 1000, .fadeOutMs = 4000}};
// The reptile parade of the dive (the parade hides the other two names first).
inline constexpr common::discovery::Label paradeLabel{.x = 1024, .y = 850, .centred = true, .fadeOutAfterMs = 4000,
                                                      .fadeOutMs = 200};
inline constexpr Dinosaur mixo{"T_mixo", "Mixosaurus", paradeLabel};
inline constexpr Dinosaur plesio{"T_plesio", "Plesiosaurus", paradeLabel};
inline constexpr Dinosaur notho{"T_notho", "Nothosaurus", paradeLabel};

// The ammonite of the ancestors game (the game also sets its own `ancetreMem`).
inline constexpr Object ammonite{"ammonite", 1320, 1050, 0.8f, 0.8f, 1.1f, "audio/voix_off/generique/findobjet.mp3", true};
inline constexpr Object pierre{"pierre", 200, 1050, 0.8f, 0.7f, 1};

// The marine clue's wheel stands by its right-middle point and turns for 100 s.
inline constexpr Clue marin{"indice_marin", "indice ssmarin",
                            {.picture = "images/trias/p7_indice_marin.png", .width = 312, .height = 294, .x = 1330,
                             .y = 600}};

}  // namespace game::trias::trias_finds
