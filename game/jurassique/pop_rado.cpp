#include "game/jurassique/pop_rado.hpp"

#include "game/common/screen_kit.hpp"

namespace game::jurassique::pop_rado {

std::string continueTarget(double indiceRado, double dent) {
    return indiceRado == 0 || (indiceRado == 1 && dent == 0) ? "jurassique.lab_chut" : "jurassique.jur_camps";
}

void popup_V() {}
void popup_D() {}

}  // namespace game::jurassique::pop_rado
