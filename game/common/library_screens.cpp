#include "game/common/library_screens.hpp"

#include "game/interface/bibliotheque_cre.hpp"
#include "game/interface/bibliotheque_jur.hpp"
#include "game/interface/bibliotheque_trias.hpp"
#include "game/fiches/fiche_masso.hpp"
#include "game/fiches/fiche_coelo.hpp"
#include "game/fiches/fiche_eudi.hpp"
#include "game/fiches/fiche_placerias.hpp"
#include "game/fiches/fiche_posto.hpp"
#include "game/fiches/fiche_mixo.hpp"
#include "game/fiches/fiche_plesio.hpp"
#include "game/fiches/fiche_notho.hpp"
#include "game/fiches/fiche_dryo.hpp"
#include "game/fiches/fiche_stego.hpp"
#include "game/fiches/fiche_allo.hpp"
#include "game/fiches/fiche_apato.hpp"
#include "game/fiches/fiche_diplo.hpp"
#include "game/fiches/fiche_oni.hpp"
#include "game/fiches/fiche_cera.hpp"
#include "game/fiches/fiche_brachio.hpp"
#include "game/fiches/fiche_ptero.hpp"
#include "game/fiches/fiche_archeo.hpp"
#include "game/fiches/fiche_penta.hpp"
#include "game/fiches/fiche_trice.hpp"
#include "game/fiches/fiche_utah.hpp"
#include "game/fiches/fiche_cory.hpp"
#include "game/fiches/fiche_para.hpp"
#include "game/fiches/fiche_lembe.hpp"
#include "game/fiches/fiche_pterano.hpp"
#include "game/fiches/fiche_troodon.hpp"
#include "game/fiches/fiche_ankylo.hpp"
#include "game/fiches/fiche_tyrano.hpp"

namespace game::common::library_screens {

namespace {
using namespace game::fiches;
namespace interface = game::interface;
const CardModule cardTable[] = {
    {&fiche_masso::card, &fiche_masso::new_},
    {&fiche_coelo::card, &fiche_coelo::new_},
    {&fiche_eudi::card, &fiche_eudi::new_},
    {&fiche_placerias::card, &fiche_placerias::new_},
    {&fiche_posto::card, &fiche_posto::new_},
    {&fiche_mixo::card, &fiche_mixo::new_},
    {&fiche_plesio::card, &fiche_plesio::new_},
    {&fiche_notho::card, &fiche_notho::new_},
    {&fiche_dryo::card, &fiche_dryo::new_},
    {&fiche_stego::card, &fiche_stego::new_},
    {&fiche_allo::card, &fiche_allo::new_},
    {&fiche_apato::card, &fiche_apato::new_},
    {&fiche_diplo::card, &fiche_diplo::new_},
    {&fiche_oni::card, &fiche_oni::new_},
    {&fiche_cera::card, &fiche_cera::new_},
    {&fiche_brachio::card, &fiche_brachio::new_},
    {&fiche_ptero::card, &fiche_ptero::new_},
    {&fiche_archeo::card, &fiche_archeo::new_},
    {&fiche_penta::card, &fiche_penta::new_},
    {&fiche_trice::card, &fiche_trice::new_},
    {&fiche_utah::card, &fiche_utah::new_},
    {&fiche_cory::card, &fiche_cory::new_},
    {&fiche_para::card, &fiche_para::new_},
    {&fiche_lembe::card, &fiche_lembe::new_},
    {&fiche_pterano::card, &fiche_pterano::new_},
    {&fiche_troodon::card, &fiche_troodon::new_},
    {&fiche_ankylo::card, &fiche_ankylo::new_},
    {&fiche_tyrano::card, &fiche_tyrano::new_},
};
}  // namespace

std::span<const CardModule> cards() { return cardTable; }

std::span<const era_library::Library* const> libraries() {
    static const era_library::Library* const all[] = {&interface::bibliotheque_trias::library,
                                                      &interface::bibliotheque_jur::library,
                                                      &interface::bibliotheque_cre::library};
    return all;
}

void registerAll(engine::Scenes& scenes) {
    scenes.add("interface.bibliotheque_trias", {nullptr, [] { return interface::bibliotheque_trias::new_(); }});
    scenes.add("interface.bibliotheque_jur", {nullptr, [] { return interface::bibliotheque_jur::new_(); }});
    scenes.add("interface.bibliotheque_cre", {nullptr, [] { return interface::bibliotheque_cre::new_(); }});
    for (auto& m : cardTable) {
        auto create = m.create;
        scenes.add(std::string(m.card->texts.module), {nullptr, [create] { return create(); }});
    }
}

}  // namespace game::common::library_screens
