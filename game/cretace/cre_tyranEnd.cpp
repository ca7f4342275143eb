#include "game/cretace/cre_tyranEnd.hpp"

#include "engine/audio.hpp"
#include "engine/storage.hpp"
#include "game/common/result_panel.hpp"
#include "game/common/scroll_panels.hpp"
#include "game/common/star_record.hpp"
#include "game/interface/sfx.hpp"

namespace game::cretace::cre_tyranEnd {

namespace {

using common::kit::Caption;
using common::kit::Picture;
using common::scroll_panels::ink;
using common::scroll_panels::onSquare;
using common::scroll_panels::square;
using namespace common::result_panel;

constexpr int footsteps = 15;  // the race's own channel
constexpr const char* textFont = "Helvetica";

constexpr Picture endPanel{"p7_pop_end", "palette/p7_pop_end.png", 1312, 997, 1024, 768};
constexpr Button raceAgain{{"btn_tyran", "images/cretace/btn_tyran.png", 270, 270, 700, 900}, "cretace.cre_tyranBrief"};
// The victory's continue square lies over the clue's picture, and over the
// camp's behind it once the clue is found; it leads to the nest either way.
constexpr Picture cluePicture{"btn_tyrIndice", "images/cretace/btn_tyrIndice.png", 270, 270, 1330, 900};
constexpr Picture campPicture{"btn_camps", "images/rado/btn_camps.png", 270, 270, 1330, 900};
constexpr Picture clueOnly[] = {cluePicture};
constexpr Picture campAndClue[] = {campPicture, cluePicture};
constexpr Button toNest = square("continuer", "cretace.cre_tyran_indice", onSquare);
constexpr Button toCamp{campPicture, "cretace.cre_camps"};

constexpr Caption wonTitle{"Bien joué !", "Lobster", 85, 1024, 360};
constexpr Caption lostTitle{"Dommage !", "Lobster", 85, 1024, 360};
constexpr Caption onCaption{"Ou continuer l'aventure ?", textFont, 34, 1330, 690, {.lineGap = 20}, ink};

constexpr Caption hintLines[] = {{"Sam a distancé le Tyranosaure ! \nTouche les ptérosaures\npour gagner des étoiles ! ",
                                  textFont, 28, 1024, 510, {.lineGap = 20}, ink}};
constexpr Stars starLines{.countKey = "countTyran",
                          .recordKey = "high_tyran",
                          .line = {"", "Helvetica-Bold", 36, 1024, 520, {}, ink},
                          .raisedBy = 30,
                          .record = {common::star_record::recordLine, textFont, 36, 1024, 560, {}, ink},
                          .hints = hintLines};
constexpr Caption wonCaptions[] = {
    {"Veux-tu recommencer\nla course ?", textFont, 34, 700, 680, {.lineGap = 20}, ink}, onCaption};
// Nothing sounds for the race's end effect: no bank fills it.
constexpr Sound wonSounds[] = {{"tyran_jeu_end"}, {"victory_simple"}};
constexpr Panel won{.name = "popWin",
                    .picture = endPanel,
                    .pictures = clueOnly,
                    .duckMs = common::scroll_panels::duckMs,
                    .sounds = wonSounds,
                    .title = wonTitle,
                    .captions = wonCaptions,
                    .buttons = {raceAgain, toNest},
                    .stars = &starLines};

constexpr Caption lostCaptions[] = {
    {"Sam a trop touché les rochers,\nil doit se cacher et se reposer !", textFont, 36, 1024, 510, {.lineGap = 20},
     ink},
    {"Veux-tu recommencer\nla course?", textFont, 34, 700, 680, {.lineGap = 20}, ink},
    onCaption};
// The race says its defeat line on the voice channel as the panel plays it
// as an effect: it is heard twice at once.
constexpr Sound lostSounds[] = {{"decept1"}, {"loose"}};
constexpr Panel lost{.name = "popLoose",
                     .picture = endPanel,
                     .duckMs = common::scroll_panels::duckMs,
                     .sounds = lostSounds,
                     .title = lostTitle,
                     .captions = lostCaptions,
                     .buttons = {raceAgain, toCamp}};

// The race's footsteps stop and their channel is given back.
void stopFootsteps() {
    engine::audio::stop(footsteps);
    interface::sfx::letGoChannel(footsteps);
}

}  // namespace

void popWin() {
    Panel p = won;
    if (engine::Box::open("inv")->num("indice_tyran", 0) != 0) p.pictures = campAndClue;
    show(p);
    stopFootsteps();
}

void popLoose() {
    show(lost);
    stopFootsteps();
}

}  // namespace game::cretace::cre_tyranEnd
