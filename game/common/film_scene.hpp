// A film scene: one film over the whole display, no controls, nothing to
// tap; 50 ms after the film's end (timer "newTimer_402") the stashed timers
// and transitions are cancelled and the next screen opens, without the scene
// tear-down. A film that names a resume point writes it (and saves) before it
// starts, so that a player who leaves during the film comes back after it. A
// landing film first makes its era's sound bank the loaded one and records
// the arrival.
#pragma once

#include "engine/display.hpp"
#include "game/interface/sfx.hpp"

namespace game::common::film_scene {

struct Film {
    const char* film;                   // "video/..."
    const char* next;                   // the screen after it
    const char* resumePoint = nullptr;  // `varscreen` written before it, or none
};

struct Landing {
    Film film;
    interface::sfx::Bank bank;
    const char* epochMem;  // written and saved (with the film's resume point) before the film
};

// The scene constructor of a film scene: writes its resume point, plays the
// film, returns an empty root group.
engine::GroupPtr play(const Film& f);
// A landing: fades the music out over 500 ms, records the arrival, switches
// the sound banks, then plays the film.
engine::GroupPtr land(const Landing& l);

}  // namespace game::common::film_scene
