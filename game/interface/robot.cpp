// Stand-in until the robot guide is built: each builder draws an empty figure.
#include "game/interface/robot.hpp"

namespace game::interface::robot {

engine::GroupPtr menuGroup;
std::function<void()> carteBrief;
std::function<void()> machineBrief;
std::function<void()> briefWipe;
std::optional<int> btnUP;

namespace {
engine::GroupPtr figure() { return engine::display::newGroup(); }
}  // namespace

engine::GroupPtr robot_trias1() { return figure(); }
engine::GroupPtr robot_trias2() { return figure(); }
engine::GroupPtr robot_trias_camp() { return figure(); }
engine::GroupPtr robot_volcan() { return figure(); }
engine::GroupPtr robot_ssmarin() { return figure(); }
engine::GroupPtr robot_eat2() { return figure(); }
engine::GroupPtr robot_eat3() { return figure(); }
engine::GroupPtr robot_lab_deadB() { return figure(); }
engine::GroupPtr robot_lab_fracture() { return figure(); }
engine::GroupPtr robot_lab_dent() { return figure(); }
engine::GroupPtr robot_Allo() { return figure(); }
engine::GroupPtr robot_findRado() { return figure(); }
engine::GroupPtr robot_balanc() { return figure(); }
engine::GroupPtr robot_chut() { return figure(); }
engine::GroupPtr robot_jur_stegFight() { return figure(); }
engine::GroupPtr robot_empil() { return figure(); }
engine::GroupPtr robot_cre_explo1() { return figure(); }
engine::GroupPtr robot_cre_explo2() { return figure(); }
engine::GroupPtr robot_tyranEnd() { return figure(); }
engine::GroupPtr robot_flightBrief() { return figure(); }
engine::GroupPtr robot_flightEnd() { return figure(); }
engine::GroupPtr robot_machine() { return figure(); }
engine::GroupPtr robot_eat1() { return figure(); }
engine::GroupPtr robot_lab_entre() { return figure(); }
engine::GroupPtr robot_lab_careB() { return figure(); }
engine::GroupPtr robot_cre_accident() { return figure(); }

}  // namespace game::interface::robot
