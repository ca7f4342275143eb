// The tyrannosaur race: the child runs on the spot while the forest scrolls
// by, rocks roll in from the right in waves, the tyrannosaur follows from
// the left and pterosaurs cross the sky. A touch round the child makes him
// jump, a touch on a pterosaur wins a star, a tap on the tyrannosaur records
// it. Reaching the run's length wins, the ninth rock hit loses; either way
// the stars are saved and a result panel opens over the frozen race.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "game/cretace/tyran_run.hpp"

namespace game::cretace::cre_tyran {

engine::GroupPtr new_();

// The run of the race on show (null before the first race of the launch).
std::shared_ptr<const tyran_run::Run> currentRun();

// Names of the screen's objects, for the tests and play scripts.
inline constexpr const char* jumpZoneName = "zone_saut";
inline constexpr const char* rockName = "rocher";
inline constexpr const char* kidBodyName = "KidCub";
inline constexpr const char* anchorName = "ancre_saut";
inline constexpr const char* tyrannosaurName = "tyrano";
inline constexpr const char* kidName = "kid_speed";
inline constexpr const char* pterosaurName = "ptero";  // the pterosaurs' particle type
inline constexpr const char* lifeBarName = "vie_course";
inline constexpr const char* starCountName = "compte_etoiles";
inline constexpr const char* recordName = "record_course";
inline constexpr const char* leafName = "feuille";
inline constexpr const char* dustName = "dust";
inline constexpr int footstepsChannel = 15;

}  // namespace game::cretace::cre_tyran
