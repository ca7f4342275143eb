// The 28 dinosaurs the player can record, and what the box "biblio" says of each.
//
// This is the one list of the 28: the first-run defaults of "biblio", the
// archaeologist medal, the fact-card screens and the libraries all take them
// from here. The roster is fixed: each row names the dinosaur's key in "biblio", its era,
// the name its library shows, its fact-card screen, the screen that records it,
// and its two library pictures (the colour thumbnail once met, the silhouette
// before). Rows are grouped by era in the order the era's library shows them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "game/common/eras.hpp"
#include "game/common/rows.hpp"

namespace game::common::roster {

using eras::Era;

// A library picture: its file and size (the library page places it).
using kit::Picture;
// The folder of the library pictures.
constexpr std::string_view pictureFolder = "images/bibliotheque/";

struct Dino {
    std::string_view key;         // in the box "biblio"
    Era era;
    std::string_view name;        // as the library writes it
    std::string_view card;        // the fact-card screen
    std::string_view recordedIn;  // the screen whose discovery records it
    Picture thumbnail;
    Picture silhouette;
};

inline constexpr std::array<Dino, 28> dinos{{
    // key, era, library name, fact card, recorded in; thumbnail; silhouette
    {"T_massos", Era::Trias, "Massospondylus", "fiches.fiche_masso", "trias.p_explo",
     {"p6_massospondylus", "images/bibliotheque/p6_massospondylus.png", 202, 215},
     {"p6_masso_off", "images/bibliotheque/p6_masso_off.png", 175, 203}},
    {"T_place", Era::Trias, "Placerias", "fiches.fiche_placerias", "trias.trias_explo_2",
     {"p6_placerias", "images/bibliotheque/p6_placerias.png", 198, 149},
     {"p6_placerias_off", "images/bibliotheque/p6_placerias_off.png", 189, 143}},
    {"T_eudi", Era::Trias, "Eudimorphodon", "fiches.fiche_eudi", "trias.trias_explo_2",
     {"p6_eudimorphodon", "images/bibliotheque/p6_eudimorphodon.png", 347, 168},
     {"p6_eudi_off", "images/bibliotheque/p6_eudi_off.png", 343, 162}},
    {"T_posto", Era::Trias, "Postosuchus", "fiches.fiche_posto", "trias.trias_explo_2",
     {"p6_postosuchus", "images/bibliotheque/p6_postosuchus.png", 319, 138},
     {"p6_posto_off", "images/bibliotheque/p6_posto_off.png", 329, 126}},
    {"T_coelo", Era::Trias, "Coelophysis", "fiches.fiche_coelo", "trias.p_explo",
     {"p6_coelophysis", "images/bibliotheque/p6_coelophysis.png", 257, 162},
     {"p6_coelo_off", "images/bibliotheque/p6_coelo_off.png", 257, 154}},
    {"T_mixo", Era::Trias, "Mixosaurus", "fiches.fiche_mixo", "trias.trias_ssmarin",
     {"p6_mixossaurus", "images/bibliotheque/p6_mixossaurus.png", 311, 135},
     {"p6_mixo_off", "images/bibliotheque/p6_mixo_off.png", 307, 102}},
    {"T_plesio", Era::Trias, "Plesiosaurus", "fiches.fiche_plesio", "trias.trias_ssmarin",
     {"p6_plesiosaurus", "images/bibliotheque/p6_plesiosaurus.png", 346, 177},
     {"p6_plesi_off", "images/bibliotheque/p6_plesi_off.png", 336, 176}},
    {"T_notho", Era::Trias, "Nothosaurus", "fiches.fiche_notho", "trias.trias_ssmarin",
     {"p6_nothosaurus", "images/bibliotheque/p6_nothosaurus.png", 373, 109},
     {"p6_notho_off", "images/bibliotheque/p6_notho_off.png", 369, 103}},
    {"J_dryo", Era::Jurassique, "Dryosaurus", "fiches.fiche_dryo", "jurassique.lab_dent",
     {"p6_dryosaurus", "images/bibliotheque/p6_dryosaurus.png", 228, 227},
     {"p6_dryo_off", "images/bibliotheque/p6_dryo_off.png", 241, 231}},
    {"J_stego", Era::Jurassique, "Stegosaurus", "fiches.fiche_stego", "jurassique.jur_steg1",
     {"p6_stegosaurus", "images/bibliotheque/p6_stegosaurus.png", 261, 195},
     {"p6_stego_off", "images/bibliotheque/p6_stego_off.png", 274, 201}},
    {"J_allo", Era::Jurassique, "Allosaurus", "fiches.fiche_allo", "jurassique.jur_steg2",
     {"p6_allosaurus", "images/bibliotheque/p6_allosaurus.png", 199, 161},
     {"p6_allo_off", "images/bibliotheque/p6_allo_off.png", 196, 164}},
    {"J_apato", Era::Jurassique, "apatosaurus", "fiches.fiche_apato", "jurassique.jur_eat3",
     {"p6_apatosaurus", "images/bibliotheque/p6_apatosaurus.png", 362, 140},
     {"p6_apato_off", "images/bibliotheque/p6_apato_off.png", 375, 139}},
    {"J_diplo", Era::Jurassique, "Diplodocus", "fiches.fiche_diplo", "jurassique.jur_eat3",
     {"p6_diplodocus", "images/bibliotheque/p6_diplodocus.png", 370, 123},
     {"p6_diplo_off", "images/bibliotheque/p6_diplo_off.png", 383, 123}},
    {"J_oni", Era::Jurassique, "Othnielia", "fiches.fiche_oni", "jurassique.lab_careB",
     {"p6_onithelia", "images/bibliotheque/p6_onithelia.png", 283, 129},
     {"p6_oni_off", "images/bibliotheque/p6_oni_off.png", 296, 130}},
    {"J_cera", Era::Jurassique, "Ceratosaurus", "fiches.fiche_cera", "jurassique.lab_dead_allo",
     {"p6_ceratosaurus", "images/bibliotheque/p6_ceratosaurus.png", 240, 194},
     {"p6_cerato_off", "images/bibliotheque/p6_cerato_off.png", 253, 186}},
    {"J_brachio", Era::Jurassique, "Brachiosaurus", "fiches.fiche_brachio", "jurassique.jur_explo1",
     {"p6_brachiosaure", "images/bibliotheque/p6_brachiosaure.png", 208, 234},
     {"p6_brachio_off", "images/bibliotheque/p6_brachio_off.png", 208, 230}},
    {"J_ptero", Era::Jurassique, "Pterodactylus", "fiches.fiche_ptero", "jurassique.jur_explo1",
     {"p6_pterodactyle", "images/bibliotheque/p6_pterodactyle.png", 161, 230},
     {"p6_ptero_off", "images/bibliotheque/p6_ptero_off.png", 158, 224}},
    {"J_archeo", Era::Jurassique, "Archeopteryx", "fiches.fiche_archeo", "jurassique.lab_empil",
     {"p6_archopteryx", "images/bibliotheque/p6_archopteryx.png", 197, 198},
     {"p6_archeo_off", "images/bibliotheque/p6_archeo_off.png", 193, 192}},

    {"C_penta", Era::Cretace, "Pentaceratops", "fiches.fiche_penta", "cretace.cre_explo2",
     {"p6_pentaceratops", "images/bibliotheque/p6_pentaceratops.png", 342, 234},
     {"p6_penta_off", "images/bibliotheque/p6_penta_off.png", 355, 232}},
    {"C_trice", Era::Cretace, "Triceratops", "fiches.fiche_trice", "cretace.cre_explo2",
     {"p6_triceratops", "images/bibliotheque/p6_triceratops.png", 342, 233},
     {"p6_trice_off", "images/bibliotheque/p6_trice_off.png", 355, 231}},
    {"C_raptor", Era::Cretace, "Utahraptor", "fiches.fiche_utah", "cretace.cre_explo2",
     {"p6_utharaptor", "images/bibliotheque/p6_utharaptor.png", 299, 204},
     {"p6_utha_off", "images/bibliotheque/p6_utha_off.png", 312, 191}},
    {"C_corytho", Era::Cretace, "Corythosaurus", "fiches.fiche_cory", "cretace.cre_explo1",
     {"p6_corythosaurus", "images/bibliotheque/p6_corythosaurus.png", 364, 162},
     {"p6_cory_off", "images/bibliotheque/p6_cory_off.png", 373, 159}},
    {"C_para", Era::Cretace, "Parasaurolophus", "fiches.fiche_para", "cretace.cre_explo1",
     {"p6_paralosorophus", "images/bibliotheque/p6_paralosorophus.png", 367, 162},
     {"p6_paralo_off", "images/bibliotheque/p6_paralo_off.png", 374, 159}},
    {"C_lambeo", Era::Cretace, "Lambeosaurus", "fiches.fiche_lembe", "cretace.cre_explo1",
     {"p6_lembeosaurus", "images/bibliotheque/p6_lembeosaurus.png", 366, 167},
     {"p6_lembeo_off", "images/bibliotheque/p6_lembeo_off.png", 373, 166}},
    {"C_ptera", Era::Cretace, "Pteranodon", "fiches.fiche_pterano", "cretace.cre_flight_intro",
     {"p6_pteranodon", "images/bibliotheque/p6_pteranodon.png", 239, 174},
     {"p6_ptera_off", "images/bibliotheque/p6_ptera_off.png", 223, 174}},
    {"C_trood", Era::Cretace, "Troodon", "fiches.fiche_troodon", "cretace.cre_explo2",
     {"p6_troodon", "images/bibliotheque/p6_troodon.png", 329, 170},
     {"p6_trood_off", "images/bibliotheque/p6_trood_off.png", 342, 162}},
    {"C_anky", Era::Cretace, "Ankylosaurus", "fiches.fiche_ankylo", "cretace.cre_explo2",
     {"p6_ankylosaurus", "images/bibliotheque/p6_ankylosaurus.png", 286, 181},
     {"p6_ankylo_off", "images/bibliotheque/p6_ankylo_off.png", 286, 179}},
    {"C_tyran", Era::Cretace, "Tyrannosaurus", "fiches.fiche_tyrano", "cretace.cre_tyran",
     {"p6_tyranosaure", "images/bibliotheque/p6_tyranosaure.png", 263, 158},
     {"p6_tyran_off", "images/bibliotheque/p6_tyran_off.png", 276, 154}},
}};

// The era's rows, in library order (8 Triassic, 10 Jurassic, 10 Cretaceous).
std::span<const Dino> ofEra(Era era);
// The era's library screen and the value of `epoch` in "pref" that names it.
std::string_view libraryOf(Era era);
std::string_view epochOf(Era era);
// The era that `epoch` names; false for "manoir" or anything else.
bool eraOfEpoch(std::string_view epoch, Era& out);

const Dino* findByKey(std::string_view key);
const Dino* findByCard(std::string_view cardModule);

// Record states in the box "biblio".
enum State : int { NotMet = 0, Opened = 1, Recorded = 2 };
// The key's number (absent reads 0).
int state(std::string_view key);
// 1 or 2; anything else, a missing key included, is not met.
bool met(std::string_view key);
// The discovery step: 2 over 0 and save; true when it recorded.
bool record(std::string_view key);
// The library, just before a card opens: 1 and save.
void markOpened(std::string_view key);
// How many of the 28 are met, and whether all of them are (the archaeologist medal's rule).
int countMet();
bool allMet();
// The first-run defaults: all 28 keys to 0, saved.
void reset();

}  // namespace game::common::roster
