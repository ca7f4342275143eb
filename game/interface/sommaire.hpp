// The summary menu: the game's home screen, with its three buttons (new
// adventure, continue, library), the home toolbar, a title, a standing
// Coelophysis and a drifting mist; a warning before a new adventure wipes the
// one under way, and a one-time message once the adventure has been won.
#pragma once

namespace game::interface::sommaire {

// Draws the summary menu on the stage, its toolbar included. Called by the
// scene "interface.p_menu" at every entry.
void go_som();

// Opens the end-of-adventure message (the continue button's, once per won adventure).
void openPopExplo();

// Cancels everything stashed: tweens, timers, transitions, in that order.
void dispose();

// The texts of the two pop-ups.
inline constexpr const char* resetText =
    "ATTENTION \n Tu as une aventure en cours. \nSi tu commences une nouvelle aventure, tu perdras tous les indices "
    "\net objets trouvés, les dinosaures enregistrés dans la bibliothèque et les médailles !";
inline constexpr const char* endText =
    "Bravo, tu as terminé l'aventure ! \nSi tu le souhaites, tu peux continuer à explorer Velmira pour trouver toutes "
    "les médailles, ou battre tes records aux jeux !  ";

}  // namespace game::interface::sommaire
