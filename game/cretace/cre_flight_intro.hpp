// The misty cliff: a Pteranodon at the cliff's edge, a lump of amber, mist
// drifting across and a flock of pterosaurs; after the robot's and the
// children's introduction, a hand leads to the briefing of the pterosaur
// flight.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_flight_intro {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_flight_intro
