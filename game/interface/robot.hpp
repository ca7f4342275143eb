// The robot guide: a small hovering robot with a hint bubble for each family
// of adventure scenes, and its scripted briefings. Each builder draws a fresh
// figure on top of the display, starts its idle motion, arms its touch and
// returns its outer group.
#pragma once

#include <functional>
#include <optional>

#include "engine/display.hpp"

namespace game::interface::robot {

// Plain builders, one per scene family.
engine::GroupPtr robot_trias1();
engine::GroupPtr robot_trias2();
engine::GroupPtr robot_trias_camp();
engine::GroupPtr robot_volcan();
engine::GroupPtr robot_ssmarin();
engine::GroupPtr robot_eat2();
engine::GroupPtr robot_eat3();
engine::GroupPtr robot_lab_deadB();
engine::GroupPtr robot_lab_fracture();
engine::GroupPtr robot_lab_dent();
engine::GroupPtr robot_Allo();
engine::GroupPtr robot_findRado();
engine::GroupPtr robot_balanc();
engine::GroupPtr robot_chut();
engine::GroupPtr robot_jur_stegFight();
engine::GroupPtr robot_empil();
engine::GroupPtr robot_cre_explo1();
engine::GroupPtr robot_cre_explo2();
engine::GroupPtr robot_tyranEnd();
engine::GroupPtr robot_flightBrief();
engine::GroupPtr robot_flightEnd();

// Scripted briefings.
engine::GroupPtr robot_machine();
engine::GroupPtr robot_eat1();
engine::GroupPtr robot_lab_entre();
engine::GroupPtr robot_lab_careB();
engine::GroupPtr robot_cre_accident();

// Module fields, kept for the whole launch (a new launch starts without them).
extern engine::GroupPtr menuGroup;       // outer group of the latest robot_trias2 or robot_trias_camp figure
extern std::function<void()> carteBrief;  // starts a map show on the latest figure that set it
extern std::function<void()> machineBrief;
extern std::function<void()> briefWipe;
extern std::optional<int> btnUP;  // absent until the first power-icon touch of robot_eat1

}  // namespace game::interface::robot
