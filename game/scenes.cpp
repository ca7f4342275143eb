/*
 * Turns two lists into the scene manager's registry: the fixed table of screens below and the
 * dinosaur roster, whose fact cards all share one builder. registerAll() has to run before a
 * screen is opened by path, since it both fills the registry and names the fallback. isKnown() and
 * isCard() read the table and the roster directly rather than the registry, so they answer the
 * same before and after registration.
 */
#include "game/scenes.hpp"

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/common/fact_card.hpp"
#include "game/common/roster.hpp"
#include "game/cretace/carte_cretace.hpp"
#include "game/cretace/cre_accident_cut.hpp"
#include "game/cretace/cre_accident_landing.hpp"
#include "game/cretace/cre_camps.hpp"
#include "game/cretace/cre_explo1.hpp"
#include "game/cretace/cre_explo2.hpp"
#include "game/cretace/cre_flightBrief.hpp"
#include "game/cretace/cre_flight_end.hpp"
#include "game/cretace/cre_flight_intro.hpp"
#include "game/cretace/cre_landing.hpp"
#include "game/cretace/cre_tyran.hpp"
#include "game/cretace/cre_tyranBrief.hpp"
#include "game/cretace/cre_tyranIntro.hpp"
#include "game/cretace/cre_tyran_indice.hpp"
#include "game/cretace/final_cut.hpp"
#include "game/cretace/jeu_flight.hpp"
#include "game/fiches/cards.hpp"
#include "game/game_pipe/brief_pipe.hpp"
#include "game/game_pipe/game_pipe.hpp"
#include "game/initialisation.hpp"
#include "game/interface/bibliotheque_cre.hpp"
#include "game/interface/bibliotheque_jur.hpp"
#include "game/interface/bibliotheque_trias.hpp"
#include "game/interface/help.hpp"
#include "game/interface/intro_video.hpp"
#include "game/interface/manoir.hpp"
#include "game/interface/market.hpp"
#include "game/interface/p_inv.hpp"
#include "game/interface/p_machine.hpp"
#include "game/interface/p_menu.hpp"
#include "game/jurassique/carte_jurassique.hpp"
#include "game/jurassique/jeu_radeau.hpp"
#include "game/jurassique/jur_radobrief.hpp"
#include "game/jurassique/jur_camps.hpp"
#include "game/jurassique/jur_eat1.hpp"
#include "game/jurassique/jur_eat2.hpp"
#include "game/jurassique/jur_eat3.hpp"
#include "game/jurassique/jur_explo1.hpp"
#include "game/jurassique/jur_findrado.hpp"
#include "game/jurassique/jur_landing.hpp"
#include "game/jurassique/jur_steg1.hpp"
#include "game/jurassique/jur_steg2.hpp"
#include "game/jurassique/jur_stegBrief.hpp"
#include "game/jurassique/labEnd_vid.hpp"
#include "game/jurassique/lab_balanc.hpp"
#include "game/jurassique/lab_careB.hpp"
#include "game/jurassique/lab_carefour.hpp"
#include "game/jurassique/lab_chut.hpp"
#include "game/jurassique/lab_deadB.hpp"
#include "game/jurassique/lab_dead_allo.hpp"
#include "game/jurassique/lab_dent.hpp"
#include "game/jurassique/lab_empil.hpp"
#include "game/jurassique/lab_entre.hpp"
#include "game/jurassique/lab_fractur.hpp"
#include "game/jurassique/lab_indice.hpp"
#include "game/trias/p_carteT.hpp"
#include "game/trias/p_explo.hpp"
#include "game/trias/p_explo2.hpp"
#include "game/trias/p_ssmarin.hpp"
#include "game/trias/p_volcan.hpp"
#include "game/trias/trias_Tlanding.hpp"
#include "game/trias/trias_camp.hpp"
#include "game/trias/trias_marinBrief.hpp"
#include "game/trias/trias_ssmarin_cut.hpp"

namespace game::scenes {

namespace {

// Each row pairs a dotted path with the function that builds its screen. The path is plain text,
// so renaming one means changing the strings that name it elsewhere too, such as the destinations
// of the era maps. The third field is for modules whose state must be reset at entry: only
// jeu_radeau and lab_empil give one, and in the other rows it stays null.
constexpr Screen screens[] = {
    {"initialisation", initialisation::new_},
    // Home screens, inventory and libraries.
    {"interface.p_menu", interface::p_menu::new_},
    {"interface.p_inv", interface::p_inv::new_},
    {"interface.p_machine", interface::p_machine::new_},
    {"interface.intro_video", interface::intro_video::new_},
    {"interface.manoir", interface::manoir::new_},
    {"interface.help", interface::help::new_},
    {"interface.market", interface::market::new_},
    {"interface.bibliotheque_trias", interface::bibliotheque_trias::new_},
    {"interface.bibliotheque_jur", interface::bibliotheque_jur::new_},
    {"interface.bibliotheque_cre", interface::bibliotheque_cre::new_},
    // Triassic.
    {"trias.trias_Tlanding", trias::trias_Tlanding::new_},
    {"trias.trias_camp", trias::trias_camp::new_},
    {"trias.p_carteT", trias::p_carteT::new_},
    {"trias.p_explo", trias::p_explo::new_},
    {"trias.p_explo2", trias::p_explo2::new_},
    {"trias.p_volcan", trias::p_volcan::new_},
    {"trias.trias_ssmarin_cut", trias::trias_ssmarin_cut::new_},
    {"trias.trias_marinBrief", trias::trias_marinBrief::new_},
    {"trias.p_ssmarin", trias::p_ssmarin::new_},
    // Jurassic.
    {"jurassique.jur_landing", jurassique::jur_landing::new_},
    {"jurassique.jur_camps", jurassique::jur_camps::new_},
    {"jurassique.carte_jurassique", jurassique::carte_jurassique::new_},
    {"jurassique.jur_explo1", jurassique::jur_explo1::new_},
    {"jurassique.jur_eat1", jurassique::jur_eat1::new_},
    {"jurassique.jur_eat2", jurassique::jur_eat2::new_},
    {"jurassique.jur_eat3", jurassique::jur_eat3::new_},
    {"jurassique.jur_steg1", jurassique::jur_steg1::new_},
    {"jurassique.jur_stegBrief", jurassique::jur_stegBrief::new_},
    {"jurassique.jur_steg2", jurassique::jur_steg2::new_},
    {"jurassique.jur_radobrief", jurassique::jur_radobrief::new_},
    {"jurassique.jeu_radeau", jurassique::jeu_radeau::new_, jurassique::jeu_radeau::load},
    {"jurassique.jur_findrado", jurassique::jur_findrado::new_},
    {"jurassique.lab_chut", jurassique::lab_chut::new_},
    {"jurassique.lab_indice", jurassique::lab_indice::new_},
    // The labyrinth.
    {"jurassique.lab_entre", jurassique::lab_entre::new_},
    {"jurassique.lab_deadB", jurassique::lab_deadB::new_},
    {"jurassique.lab_dent", jurassique::lab_dent::new_},
    {"jurassique.lab_carefour", jurassique::lab_carefour::new_},
    {"jurassique.lab_empil", jurassique::lab_empil::new_, jurassique::lab_empil::load},
    {"jurassique.lab_fractur", jurassique::lab_fractur::new_},
    {"jurassique.lab_careB", jurassique::lab_careB::new_},
    {"jurassique.lab_dead_allo", jurassique::lab_dead_allo::new_},
    {"jurassique.lab_balanc", jurassique::lab_balanc::new_},
    {"jurassique.labEnd_vid", jurassique::labEnd_vid::new_},
    // Cretaceous.
    {"cretace.cre_landing", cretace::cre_landing::new_},
    {"cretace.cre_camps", cretace::cre_camps::new_},
    {"cretace.carte_cretace", cretace::carte_cretace::new_},
    {"cretace.cre_explo1", cretace::cre_explo1::new_},
    {"cretace.cre_explo2", cretace::cre_explo2::new_},
    {"cretace.cre_flight_intro", cretace::cre_flight_intro::new_},
    {"cretace.cre_flightBrief", cretace::cre_flightBrief::new_},
    {"cretace.jeu_flight", cretace::jeu_flight::new_},
    {"cretace.cre_flight_end", cretace::cre_flight_end::new_},
    {"cretace.cre_tyranIntro", cretace::cre_tyranIntro::new_},
    {"cretace.cre_tyranBrief", cretace::cre_tyranBrief::new_},
    {"cretace.cre_tyran", cretace::cre_tyran::new_},
    {"cretace.cre_tyran_indice", cretace::cre_tyran_indice::new_},
    // The finale.
    {"cretace.cre_accident_cut", cretace::cre_accident_cut::new_},
    {"cretace.cre_accident_landing", cretace::cre_accident_landing::new_},
    {"cretace.final_cut", cretace::final_cut::new_},
    // The pipe repair.
    {"game_pipe.brief_pipe", game_pipe::brief_pipe::new_},
    {"game_pipe.game_pipe", game_pipe::game_pipe::new_},
};

}  // namespace

// The span views the table in place. The array has static storage, so the view stays valid for the
// whole run.
std::span<const Screen> all() { return screens; }

// Searches the table row by row, then the roster. The match is exact and case-sensitive:
// "trias.p_explo" does not match the row "trias.p_explo2", and a module name without its era
// prefix matches no row.
bool isKnown(std::string_view path) {
    // `create` is not looked at here, so a row with a null builder would still count as known.
    for (const auto& s : screens)
        if (s.path == path) return true;
    // Fact cards have no row in the table, so a path that matched nothing above may still belong
    // to a dinosaur.
    return isCard(path);
}

// Asks the roster, not the cards, so a dinosaur whose card registerAll() had to skip still answers
// true.
bool isCard(std::string_view path) { return common::roster::findByCard(path) != nullptr; }

// Works in two passes, the table first and the roster second. It reaches the scene manager through
// the runtime, which must exist by then.
void registerAll() {
    auto& registry = engine::runtime().scenes;
    for (const auto& s : screens) {
        // A row without a builder is left out silently, and its path then leads to the fallback.
        // Every row above has one.
        if (!s.create) continue;
        // The registry entry takes load before create, the reverse of the order in Screen. The
        // path is copied into a string because the row holds only a view of its characters.
        registry.add(std::string(s.path), {s.load, s.create});
    }
    // The fact cards: one screen for each dinosaur of the roster.
    for (const auto& d : common::roster::dinos) {
        // The roster and the card list meet through this path alone, so both must spell it alike.
        const auto* card = fiches::cards::byScreen(d.card);
        // A missing card costs only itself: its key is logged and the rest of the roster is still
        // registered.
        if (!card) {
            engine::logLine("scenes: no fact card for " + std::string(d.key));
            continue;
        }
        // Cards get a null load, having no module state to reset. The lambda copies the pointer,
        // not the card, and runs only when the screen is opened, so the card must still be in
        // place long after this function returns. `card` is declared inside the loop, so each
        // lambda keeps its own.
        registry.add(std::string(d.card), {nullptr, [card] { return common::fact_card::build(*card); }});
    }
    // The fallback is a path, not a builder, so the screen it names needs a row of its own in the
    // table.
    registry.setFallback(fallback);
}

}  // namespace game::scenes
