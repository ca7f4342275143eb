#include "game/scenes.hpp"

#include "engine/runtime.hpp"
#include "game/initialisation.hpp"
#include "game/interface/p_inv.hpp"
#include "game/interface/p_machine.hpp"
#include "game/interface/p_menu.hpp"

namespace game::scenes {

namespace {

constexpr Screen screens[] = {
    {"initialisation", initialisation::new_},
    // Home screens, inventory and libraries.
    {"interface.p_menu", interface::p_menu::new_},
    {"interface.p_inv", interface::p_inv::new_},
    {"interface.p_machine", interface::p_machine::new_},
    {"interface.intro_video"},
    {"interface.manoir"},
    {"interface.help"},
    {"interface.market"},
    {"interface.bibliotheque_trias"},
    {"interface.bibliotheque_jur"},
    {"interface.bibliotheque_cre"},
    // Fact cards.
    {"fiches.fiche_masso"}, {"fiches.fiche_coelo"}, {"fiches.fiche_eudi"}, {"fiches.fiche_placerias"},
    {"fiches.fiche_posto"}, {"fiches.fiche_mixo"}, {"fiches.fiche_plesio"}, {"fiches.fiche_notho"},
    {"fiches.fiche_brachio"}, {"fiches.fiche_ptero"}, {"fiches.fiche_diplo"}, {"fiches.fiche_apato"},
    {"fiches.fiche_stego"}, {"fiches.fiche_allo"}, {"fiches.fiche_archeo"}, {"fiches.fiche_dryo"},
    {"fiches.fiche_oni"}, {"fiches.fiche_cera"}, {"fiches.fiche_cory"}, {"fiches.fiche_lembe"},
    {"fiches.fiche_para"}, {"fiches.fiche_penta"}, {"fiches.fiche_trice"}, {"fiches.fiche_utah"},
    {"fiches.fiche_ankylo"}, {"fiches.fiche_troodon"}, {"fiches.fiche_pterano"}, {"fiches.fiche_tyrano"},
    // Triassic.
    {"trias.trias_Tlanding"}, {"trias.trias_camp"}, {"trias.p_carteT"}, {"trias.p_explo"},
    {"trias.p_explo2"}, {"trias.p_volcan"}, {"trias.trias_ssmarin_cut"}, {"trias.trias_marinBrief"},
    {"trias.p_ssmarin"},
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
    {"cretace.cre_landing"}, {"cretace.cre_camps"}, {"cretace.carte_cretace"}, {"cretace.cre_explo1"},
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
