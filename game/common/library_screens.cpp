/*
 * Gathers the fact cards and era libraries, each defined in its own module, into two fixed tables,
 * so that a caller can walk through them without naming the modules. Both functions return views
 * of static arrays of pointers: nothing is copied, and the spans stay valid for the whole run.
 */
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
// A new card needs its include above and a row here; the row order is the order callers see. Only
// addresses are stored, so the table itself does not depend on when the modules' data is
// initialised.
const fact_card::Card* const cardTable[] = {
    &fiche_masso::card,
    &fiche_coelo::card,
    &fiche_eudi::card,
    &fiche_placerias::card,
    &fiche_posto::card,
    &fiche_mixo::card,
    &fiche_plesio::card,
    &fiche_notho::card,
    &fiche_dryo::card,
    &fiche_stego::card,
    &fiche_allo::card,
    &fiche_apato::card,
    &fiche_diplo::card,
    &fiche_oni::card,
    &fiche_cera::card,
    &fiche_brachio::card,
    &fiche_ptero::card,
    &fiche_archeo::card,
    &fiche_penta::card,
    &fiche_trice::card,
    &fiche_utah::card,
    &fiche_cory::card,
    &fiche_para::card,
    &fiche_lembe::card,
    &fiche_pterano::card,
    &fiche_troodon::card,
    &fiche_ankylo::card,
    &fiche_tyrano::card,
};
}  // namespace

// The span takes its length from the array type, so an added row is counted without another
// change.
std::span<const fact_card::Card* const> cards() { return cardTable; }

std::span<const era_library::Library* const> libraries() {
    // Static because the returned span only points at the array; an ordinary local would be gone
    // once the function returned.
    static const era_library::Library* const all[] = {&interface::bibliotheque_trias::library,
                                                      &interface::bibliotheque_jur::library,
                                                      &interface::bibliotheque_cre::library};
    return all;
}

}  // namespace game::common::library_screens
