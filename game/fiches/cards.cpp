/*
 * Resolves a screen path to the fact card that describes that screen. One fixed table holds the
 * addresses of card objects defined in the fiche sources; all() exposes the table and byScreen()
 * walks it, comparing the path with the module text inside each card. The key therefore lives in
 * the card, and adding a species takes its include and one entry here.
 */
#include "game/fiches/cards.hpp"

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

namespace game::fiches::cards {

namespace {
// Holding addresses keeps the table constant-initialised, whatever the order in which the cards
// themselves are constructed.
const common::fact_card::Card* const table[] = {
    &fiche_allo::card,
    &fiche_ankylo::card,
    &fiche_apato::card,
    &fiche_archeo::card,
    &fiche_brachio::card,
    &fiche_cera::card,
    &fiche_coelo::card,
    &fiche_cory::card,
    &fiche_diplo::card,
    &fiche_dryo::card,
    &fiche_eudi::card,
    &fiche_lembe::card,
    &fiche_masso::card,
    &fiche_mixo::card,
    &fiche_notho::card,
    &fiche_oni::card,
    &fiche_para::card,
    &fiche_penta::card,
    &fiche_placerias::card,
    &fiche_plesio::card,
    &fiche_posto::card,
    &fiche_pterano::card,
    &fiche_ptero::card,
    &fiche_stego::card,
    &fiche_trice::card,
    &fiche_troodon::card,
    &fiche_tyrano::card,
    &fiche_utah::card,
};
}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const common::fact_card::Card* const> all() { return table; }

// The match is exact and case-sensitive: "fiches.fiche_apato" is found on the third pass, but
// "fiche_apato" would not match that card.
const common::fact_card::Card* byScreen(std::string_view path) {
    for (const auto* c : table)
        if (c->texts.module == path) return c;
    // An unknown path ends here, so callers must test for null before using the result.
    return nullptr;
}

}  // namespace game::fiches::cards
