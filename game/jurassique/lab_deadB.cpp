#include "game/jurassique/lab_deadB.hpp"

#include "game/jurassique/lab_frame.hpp"

namespace game::jurassique::lab_deadB {

// Nothing but the frame: the robot's hint says it is a dead end.
engine::GroupPtr new_() { return lab_frame::build(lab_frame::row(radar_rules::DeadB)); }

}  // namespace game::jurassique::lab_deadB
