#include "game/scenes.hpp"

#include "engine/runtime.hpp"
#include "game/cretace/carte_cretace.hpp"
#include "game/cretace/cre_camps.hpp"
#include "game/cretace/cre_landing.hpp"
#include "game/fiches/fiche_allo.hpp"
#include "game/fiches/fiche_ankylo.hpp"
#include "game/fiches/fiche_apato.hpp"
#include "game/fiches/fiche_archeo.hpp"
#include "game/fiches/fiche_brachio.hpp"
#include "game/fiches/fiche_cera.hpp"
#include "game/fiches/fiche_coelo.hpp"
#include "game/fiches/fiche_cory.hpp"
#include "game/fiches/fiche_diplo.hpp"
#include "game/fiches/fiche_dryo.hpp"
#include "game/fiches/fiche_eudi.hpp"
#include "game/fiches/fiche_lembe.hpp"
#include "game/fiches/fiche_masso.hpp"
#include "game/fiches/fiche_mixo.hpp"
#include "game/fiches/fiche_notho.hpp"
#include "game/fiches/fiche_oni.hpp"
#include "game/fiches/fiche_para.hpp"
#include "game/fiches/fiche_penta.hpp"
#include "game/fiches/fiche_placerias.hpp"
#include "game/fiches/fiche_plesio.hpp"
#include "game/fiches/fiche_posto.hpp"
#include "game/fiches/fiche_pterano.hpp"
#include "game/fiches/fiche_ptero.hpp"
#include "game/fiches/fiche_stego.hpp"
#include "game/fiches/fiche_trice.hpp"
#include "game/fiches/fiche_troodon.hpp"
#include "game/fiches/fiche_tyrano.hpp"
#include "game/fiches/fiche_utah.hpp"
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
    // Fact cards.
    {"fiches.fiche_masso", fiches::fiche_masso::new_},
    {"fiches.fiche_coelo", fiches::fiche_coelo::new_},
    {"fiches.fiche_eudi", fiches::fiche_eudi::new_},
    {"fiches.fiche_placerias", fiches::fiche_placerias::new_},
    {"fiches.fiche_posto", fiches::fiche_posto::new_},
    {"fiches.fiche_mixo", fiches::fiche_mixo::new_},
    {"fiches.fiche_plesio", fiches::fiche_plesio::new_},
    {"fiches.fiche_notho", fiches::fiche_notho::new_},
    {"fiches.fiche_brachio", fiches::fiche_brachio::new_},
    {"fiches.fiche_ptero", fiches::fiche_ptero::new_},
    {"fiches.fiche_diplo", fiches::fiche_diplo::new_},
    {"fiches.fiche_apato", fiches::fiche_apato::new_},
    {"fiches.fiche_stego", fiches::fiche_stego::new_},
    {"fiches.fiche_allo", fiches::fiche_allo::new_},
    {"fiches.fiche_archeo", fiches::fiche_archeo::new_},
    {"fiches.fiche_dryo", fiches::fiche_dryo::new_},
    {"fiches.fiche_oni", fiches::fiche_oni::new_},
    {"fiches.fiche_cera", fiches::fiche_cera::new_},
    {"fiches.fiche_cory", fiches::fiche_cory::new_},
    {"fiches.fiche_lembe", fiches::fiche_lembe::new_},
    {"fiches.fiche_para", fiches::fiche_para::new_},
    {"fiches.fiche_penta", fiches::fiche_penta::new_},
    {"fiches.fiche_trice", fiches::fiche_trice::new_},
    {"fiches.fiche_utah", fiches::fiche_utah::new_},
    {"fiches.fiche_ankylo", fiches::fiche_ankylo::new_},
    {"fiches.fiche_troodon", fiches::fiche_troodon::new_},
    {"fiches.fiche_pterano", fiches::fiche_pterano::new_},
    {"fiches.fiche_tyrano", fiches::fiche_tyrano::new_},
    // Triassic.
    {"trias.trias_Tlanding", trias::trias_Tlanding::new_},
    {"trias.trias_camp", trias::trias_camp::new_},
    {"trias.p_carteT", trias::p_carteT::new_},
    {"trias.p_explo", trias::p_explo::new_},
    {"trias.p_explo2", trias::p_explo2::new_},
    {"trias.p_volcan", trias::p_volcan::new_, trias::p_volcan::load},
    {"trias.trias_ssmarin_cut", trias::trias_ssmarin_cut::new_},
    {"trias.trias_marinBrief", trias::trias_marinBrief::new_},
    {"trias.p_ssmarin", trias::p_ssmarin::new_},
    // Jurassic.
    {"jurassique.jur_landing"}, {"jurassique.jur_camps"}, {"jurassique.carte_jurassique"},
    {"jurassique.jur_explo1"}, {"jurassique.jur_eat1"}, {"jurassique.jur_eat2"}, {"jurassique.jur_eat3"},
    {"jurassique.jur_steg1"}, {"jurassique.jur_stegBrief"}, {"jurassique.jur_steg2"},
    {"jurassique.jur_radobrief"}, {"jurassique.jeu_radeau"}, {"jurassique.jur_findrado"},
    {"jurassique.lab_indice"},
    // The labyrinth.
    {"jurassique.lab_entre"}, {"jurassique.lab_deadB"}, {"jurassique.lab_dent"}, {"jurassique.lab_carefour"},
    {"jurassique.lab_empil"}, {"jurassique.lab_fractur"}, {"jurassique.lab_careB"},
    {"jurassique.lab_dead_allo"}, {"jurassique.lab_balanc"}, {"jurassique.lab_chut"},
    {"jurassique.labEnd_vid"},
    // Cretaceous.
    {"cretace.cre_landing", cretace::cre_landing::new_},
    {"cretace.cre_camps", cretace::cre_camps::new_},
    {"cretace.carte_cretace", cretace::carte_cretace::new_},
    {"cretace.cre_explo1"},
    {"cretace.cre_explo2"}, {"cretace.cre_flight_intro"}, {"cretace.cre_flightBrief"}, {"cretace.jeu_flight"},
    {"cretace.cre_flight_end"}, {"cretace.cre_tyranIntro"}, {"cretace.cre_tyranBrief"}, {"cretace.cre_tyran"},
    {"cretace.cre_tyran_indice"}, {"cretace.cre_accident_cut"}, {"cretace.cre_accident_landing"},
    {"cretace.final_cut"},
    // The pipe repair.
    {"game_pipe.brief_pipe"}, {"game_pipe.game_pipe"},
};

struct EraScreens {
    std::string_view epoch, map, library;
};
constexpr EraScreens eras[] = {
    {"trias", "trias.p_carteT", "interface.bibliotheque_trias"},
    {"jurassique", "jurassique.carte_jurassique", "interface.bibliotheque_jur"},
    {"cretace", "cretace.carte_cretace", "interface.bibliotheque_cre"},
};

const EraScreens* era(std::string_view epoch) {
    for (const auto& e : eras)
        if (e.epoch == epoch) return &e;
    return nullptr;
}

}  // namespace

std::span<const Screen> all() { return screens; }

bool isKnown(std::string_view path) {
    for (const auto& s : screens)
        if (s.path == path) return true;
    return false;
}

void registerAll() {
    auto& registry = engine::runtime().scenes;
    for (const auto& s : screens) {
        if (!s.create) continue;
        registry.add(std::string(s.path), {s.load, s.create});
    }
    registry.setFallback(fallback);
}

std::optional<std::string> eraMap(std::string_view epoch) {
    if (auto e = era(epoch)) return std::string(e->map);
    return std::nullopt;
}

std::optional<std::string> eraLibrary(std::string_view epoch) {
    if (auto e = era(epoch)) return std::string(e->library);
    return std::nullopt;
}

}  // namespace game::scenes
