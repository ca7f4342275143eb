/*
 * Runs the inventory screen, which shows what the "inv" box says the player holds and reacts to
 * news since the last opening. inventaire_go() builds objects, clues and medals hidden, then
 * handles a clue just found, reveals what is held, awards medals and, with all clues held, shows
 * the way to the finale. Timers and taps reach one shared Screen through common::later and
 * common::tapOn, and its pop-ups form a stack. clueStep() must run before rememberShownClues(), or
 * a new clue would already count as shown.
 */
#include "game/interface/inventaire.hpp"

#include <memory>
#include <set>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/device.hpp"
#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/page.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/star_burst.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::interface::inventaire {

// Gives the name under which build() creates a medal's tap zone, for example "zone_med_explo" for
// "med_explo".
std::string names::zone(std::string_view medal) { return "zone_" + std::string(medal); }

namespace {

using engine::Easing;
using engine::GroupPtr;
using ImagePtr = std::shared_ptr<engine::Image>;
using RectPtr = std::shared_ptr<engine::Rect>;
namespace display = engine::display;

using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;

// ---- The objects: three rows of three, the note button in the top left cell.
struct Object {
    // One key serves three uses: the value in "inv", the name of the placed picture and the index
    // into Screen::things.
    std::string_view key;
    Picture picture;
    std::string_view fact;  // its title, then a few facts
    float raise;            // how far the fact is raised in its pop-up
};
constexpr Object objects[] = {
    {"ammonite", {"p7_ammonite", "images/trias/p7_ammonite.png", 165, 167, 1576, 499},
     "Un fossile d'ammonite :\nL'ammonite était un animal marin à coquille, cousine des pieuvres.\n"
     "Elle est apparue bien avant les dinosaures et a disparu en même temps qu'eux.",
     50},
    {"pierre", {"p7_pierre", "images/trias/p7_pierre.png", 164, 137, 1823, 502},
     "Une pierre ponce :\nC'est une roche de volcan, légère et pleine de petits trous. Elle flotte sur "
     "l'eau\u00a0!",
     50},
    {"meteorite", {"p7_meteorite", "images/trias/p7_meteorite.png", 170, 140, 1569, 701},
     "Une météorite ferreuse :\nElle est faite de fer et de nickel, et vient du cœur d'un astéroïde.\n"
     "Il y a plus de 5\u00a0000\u00a0ans, avant que l'on sache fabriquer le fer, on en faisait déjà des perles.",
     90},
    {"oeuf", {"p7_oeuf", "images/trias/p7_oeuf.png", 139, 171, 1294, 697},
     "Un oeuf de dinosaure :\nTous les dinosaures sortaient d'un œuf. Même les géants pondaient des œufs pas plus "
     "gros qu'un ballon de foot\u00a0!",
     80},
    {"fossile", {"p7_fossile", "images/trias/p7_fossile.png", 173, 148, 1827, 896},
     "Des fossiles d'étoiles de mer : les étoiles de mer existent depuis plus de 450\u00a0millions d'années. Leur "
     "corps est fragile, alors leurs fossiles sont rares.",
     85},
    {"plume", {"p7_plume", "images/trias/p7_plume.png", 197, 127, 1586, 881},
     "Une plume d'Archaeopteryx : beaucoup de dinosaures avaient des plumes. Pour quelques-uns, les savants ont même "
     "découvert leurs couleurs\u00a0: des plumes noires, rousses ou blanches, et parfois rayées\u00a0!",
     97},
    {"dent", {"p7_dent", "images/trias/p7_dent.png", 177, 173, 1835, 698},
     "Un fossile de dent de\n  dinosaure très commun :\n"
     "Un jour, on a trouvé une dent de tyrannosaure plantée dans la queue d'un dinosaure à bec de canard. L'os avait "
     "guéri autour\u00a0: l'animal avait survécu\u00a0!",
     85},
    {"ambre", {"p7_ambre", "images/trias/p7_ambre.png", 166, 137, 1297, 894},
     "L'ambre :\nC'est de la résine d'arbre devenue dure comme une pierre. Parfois, de petits insectes y sont restés "
     "pris il y a des millions d'années\u00a0!",
     100},
};
// These offsets move the whole group, so the coordinates in the table are not the final ones: the
// ammonite at (1576, 499) appears at (1646, 419) in the content group.
constexpr float objectsShiftX = 70, objectsShiftY = -80;
constexpr Picture noteButton{"p4_but_note", "images/trias/p4_but_note.png", 189, 170, 1270, 506};

// ---- The clues, and where each clue's scene leaves the resume point.
constexpr Picture cluePictures[] = {
    {"p7_indice_marin", "images/trias/p7_indice_marin.png", 312, 294, 353, 593},
    {"p7_indice_rado", "images/trias/p7_indice_rado.png", 323, 270, 611, 582},
    {"p7_indice_ptero", "images/trias/p7_indice_ptero.png", 316, 284, 351, 836},
    {"p7_indice_tyran", "images/trias/p7_indice_tyran.png", 598, 361, 486, 796},
};
// build() pairs pictures with clueKeys by index. This catches a clue added to one list alone, but
// not two lists in a different order.
static_assert(std::size(cluePictures) == std::size(clueKeys));
constexpr float cluesShiftX = -110, cluesShiftY = -80;

struct ClueRow {
    std::string_view resumeAt;    // the resume point the clue's scene leaves behind
    std::string_view clue;        // the new clue
    // A separate stash key per row, because newClues() can return several rows that throb
    // together; with a shared key, one timer's entry would replace another's.
    std::string_view throbTimer;  // its second throb
    std::string_view camp, shipPos;
};
// `resumeAt` differs in each row, so at most one row matches a resume point, although the last two
// rows lead to the same camp.
constexpr ClueRow clueRows[] = {
    {"trias.trias_marinBrief", "indice_marin", "marin", "trias.trias_camp", "trias_camps"},
    {"jurassique.jur_camps", "indice_rado", "radi", "jurassique.jur_camps", "jur_camps"},
    {"cretace.cre_camps", "indice_ptero", "pter", "cretace.cre_camps", "cre_camps"},
    {"cretace.cre_tyran_indice", "indice_tyran", "tyr", "cretace.cre_camps", "cre_camps"},
};
// The second throb begins at 1000 ms, just when the first has spent 500 ms shrinking and 500 ms
// growing back. If throbMs grows, secondThrobAt has to grow with it, or the two overlap.
constexpr double throbMs = 500, secondThrobAt = 1000, mapNewsAt = 3500;
constexpr float throbScale = 0.8f;

// ---- The medals, in the inventory's order.
struct Medal {
    std::string_view key;
    bool (*rule)();
    std::string_view event;
    Picture picture;
    float starsRightEdge;
    std::string_view award;
    Zone zone;
    std::string_view ruleText;
    float ruleRaise;
    // The timer names differ per medal, since several medals can be won in the same opening and
    // their timers then wait side by side.
    std::string_view revealTimer, popTimer;
};
constexpr Medal medals[] = {
    {"med_enquet", dispose_all::allObjectsFound, "medaille enqueteur",
     {"p7_medaille_enquet", "images/trias/p7_medaille_enquet.png", 167, 171, 1032, 1126}, 1100,
     "Bravo ! \n tu as gagné la médaille d'enquêteur", {960, 1140, 150, 200},
     "Pour obtenir la médaille d'enquêteur,\nretrouve tous les objets. ", 50, "enqueteur", "enqueteurPop"},
    {"med_explo", dispose_all::allScenesVisited, "medaille explorateur",
     {"p7_medaille_explor", "images/trias/p7_medaille_explor.png", 167, 170, 1265, 1126}, 1335,
     "Bravo ! \n tu as gagné  la médaille d'explorateur", {1180, 1140, 150, 200},
     "Pour obtenir la médaille d'explorateur,\nexplore tous les lieux de\n cette aventure. ", 40, "explo",
     "exploPop"},
    {"med_archeo", dispose_all::allDinosaursRecorded, "medaille archeologue",
     {"p7_medaille_archeo", "images/trias/p7_medaille_archeo.png", 167, 170, 793, 1126}, 850,
     "Bravo ! \n tu as gagné la médaille d'archéologue", {720, 1140, 150, 200},
     "Pour obtenir la médaille d'archéologue,\nenregistre tous les dinosaures dans ta bibliothèque. ", 50, "archeo",
     "archeoPop"},
};
// Bound by position: reordering the medals would change which rule the hand's pop-up explains.
const Medal& archaeologist = medals[2];
constexpr double medalRevealAt = 500, awardPopupAt = 2000;
constexpr float awardRaise = 20;

// The star burst: four stars that start together on the medal just won.
constexpr common::star_burst::Star stars[] = {
    {-150, -120, -180, 2000, 1500},
    {150, 0, 180, 2500, 2000},
    {-100, 100, -180, 3000, 2500},
    {100, 120, -180, 1000, 500},
};
// The resting place inside the stars group. starBurst() subtracts it again when it moves the
// group, so the two must use the same constant.
constexpr Picture star = common::kit::movedTo(common::star_burst::star, 1835, 698);
constexpr float burstY = 1100;

// ---- The rest of the page.
constexpr Picture background{"p7_fond", "images/trias/p7_fond.jpg", 2278, 1536, 1024, 768};
constexpr Picture hand{"icon_hand", "images/interface/icon_hand.png", 153, 153, 600, 1235};
constexpr float handRotation = 70, handScale = 0.8f, handSlideToX = 700;
constexpr double handShowsAt = 6000, handSlideMs = 1000;
constexpr Picture noteSheet{"p4_note", "images/trias/p4_note.png", 1451, 1284, 1007, 710};
constexpr Picture banner{"p7_pop_victory", "images/trias/p7_pop_victory.png", 874, 301, 380, 236};
constexpr Picture machine{"p7_bouton_machine", "images/trias/p7_bouton_machine.png", 218, 217, 390, 520};
constexpr float machineLaterX = 480, machineLaterY = 800, machineSlideFrom = 100;
constexpr double machineSlidesAt = 11000;
constexpr float pulseLow = 0.9f;
constexpr double pulseHalfMs = 400;
constexpr Picture popupFrame{"p7_popup", "images/trias/p7_popup.png", 772, 569, 1038, 688};
constexpr Zone popupText{746, 580, 600, 500};
constexpr Zone closeZone{700, 400, 700, 600};
// Longer than the picture's 500 ms opening and the text's 200 ms delay plus 300 ms fade, so a
// pop-up can be closed only once it is fully shown.
constexpr double popupArmsAt = 600;

// While the resume point is one of these, the finale has begun: the button goes back to the crash landing.
constexpr std::string_view finaleScreens[] = {"cretace.cre_accident_landing", "game_pipe.game_pipe",
                                              "game_pipe.brief_pipe"};
constexpr std::string_view crashLanding = "cretace.cre_accident_landing";
constexpr std::string_view timeMachine = "interface.p_machine";

// ---- The screen on show.
struct Popup {
    GroupPtr group;
    ImagePtr picture;
    std::shared_ptr<engine::Text> text;
    RectPtr catcher, closeZone;
    bool open = true;
};

// The free functions below call shared_from_this(), which needs an object already owned by a
// shared_ptr. That is why the screen is made through freshState first and filled by build()
// afterwards.
struct Screen : std::enable_shared_from_this<Screen> {
    GroupPtr root, content, stars;
    ImagePtr hand, note, banner, machine;
    GroupPtr machineHolder;
    RectPtr noteCatcher;
    // build() fills these maps. Indexing one with a key that was not placed there would insert a
    // null pointer, which the callers dereference.
    std::map<std::string_view, ImagePtr> things;  // objects and clues by key
    std::map<std::string_view, ImagePtr> medalPictures;
    std::map<std::string_view, RectPtr> medalZones;
    // A closed pop-up stays in the list with `open` false, and topOpen() passes over it.
    std::vector<std::shared_ptr<Popup>> popups;  // in opening order
    bool handGone = false;
    bool leaving = false;
};

// A key counts as held only at the value 1; an absent key reads as 0 and so as not held.
bool held(const engine::Box& box, std::string_view key) { return box.num(std::string(key), 0) == 1; }

bool allCluesHeld(const engine::Box& inv) {
    for (auto k : clueKeys)
        if (!held(inv, k)) return false;
    return true;
}

// An endless throb: down to `pulseLow` in 400 ms, back in 400 ms, and again.
void pulseForever(const ImagePtr& obj) { common::kit::pulse(obj, pulseLow, pulseHalfMs); }

// ---- Inventory pop-ups. Opening one hides the one before it; closing one
// brings the one beneath back whole, so no text is ever left without its frame.
std::shared_ptr<Popup> topOpen(Screen& s) {
    // Searches from the newest backwards. Null means that no pop-up is open, and the callers then
    // have nothing to hide or to restore.
    for (auto it = s.popups.rbegin(); it != s.popups.rend(); ++it)
        if ((*it)->open) return *it;
    return nullptr;
}

void conceal(Popup& p) {
    for (engine::ObjPtr o : {engine::ObjPtr(p.picture), engine::ObjPtr(p.text)}) {
        // A pop-up can be hidden while its opening transition still runs; without the cancel, that
        // transition would raise the alpha again after it was set to 0.
        engine::transition::cancel(o);
        o->alpha = 0;
    }
}

void reveal(Popup& p) {
    // conceal() may have stopped the opening partway between 0.7 and 1, so the full size is set by
    // hand.
    p.picture->xScale = p.picture->yScale = 1;
    p.picture->alpha = 1;
    p.text->alpha = 1;
}

void hideHand(Screen& s) {
    // The flag outlasts this call: the timer of the hint on a first visit reads it later and then
    // leaves the hand alone.
    s.handGone = true;
    s.hand->isVisible = false;
    s.hand->clearListeners();
}

void closePopup(Screen& s, Popup& p) {
    // The catcher and the close zone both lead here, so a second call for the same pop-up must do
    // nothing.
    if (!p.open) return;
    sfx::playSound("but_blip1", 0);
    conceal(p);
    p.picture->xScale = p.picture->yScale = 0.7f;
    // The listeners are removed along with the alpha, so the zones of a closed pop-up no longer
    // react to taps meant for the page or for the pop-up beneath.
    for (auto& z : {p.catcher, p.closeZone}) {
        z->alpha = 0;
        z->clearListeners();
    }
    // Cleared before topOpen() is asked; otherwise the search would find this same pop-up and
    // reveal it again.
    p.open = false;
    if (auto below = topOpen(s)) reveal(*below);
}

void openPopup(Screen& s, std::string_view text, float raise) {
    hideHand(s);
    sfx::playSound("fastWoosh", 0);
    // Looked up before the new pop-up is added to the list, so the result is the one about to be
    // covered.
    if (auto before = topOpen(s)) conceal(*before);

    auto p = std::make_shared<Popup>();
    p->group = display::newGroup(s.content);
    p->group->name = std::string(names::popup);
    // The catcher covers the content area and swallows taps and touches from the first moment, so
    // the page behind cannot react while the pop-up is still opening.
    p->catcher = display::newHitZone(p->group, 0, 0, display::contentWidth, display::contentHeight);
    p->catcher->setFillColor(0, 200, 0, 1);
    p->catcher->onTap(common::swallowTap);
    p->catcher->onTouch(common::swallowTouch);
    p->picture = place(p->group, popupFrame, names::popupPicture);
    p->picture->xScale = p->picture->yScale = 0.7f;
    p->picture->alpha = 0;
    engine::transition::to(p->picture,
                           {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutQuad});
    // `raise` lifts the text from its usual top of 580: the 100 of "ambre" starts it at 480, which
    // gives a long fact more room inside the frame.
    p->text = display::newText(p->group, std::string(text), popupText.left, popupText.top - raise, main::infoFont, 40,
                               popupText.width, popupText.height, engine::TextAlign::Center);
    p->text->name = std::string(names::popupText);
    p->text->setTextColor(167, 93, 23);
    p->text->alpha = 0;
    engine::transition::to(p->text, {.alpha = 1, .time = 300, .delay = 200});

    // On the stage itself, so that the content group's fit does not move it.
    p->closeZone = common::kit::zone(nullptr, closeZone, names::closeZone);
    p->closeZone->onTap(common::swallowTap);  // until it is armed, a tap on it does nothing
    s.popups.push_back(p);

    // The closing handler is stored in objects that the pop-up owns. A strong pointer in it would
    // make a cycle that keeps the pop-up and the screen alive, so both are held weakly and locked
    // when the tap comes.
    std::weak_ptr<Popup> weak = p;
    main::timerStash["vuna"] = engine::timer::performWithDelay(
        popupArmsAt, common::later(s.shared_from_this(), [weak](Screen& s) {
            auto p = weak.lock();
            if (!p || !p->open) return;
            auto close = [w = s.weak_from_this(), weak](engine::TapEvent&) {
                auto s = w.lock();
                auto p = weak.lock();
                if (s && p) closePopup(*s, *p);
                return true;
            };
            p->catcher->onTap(close);
            p->closeZone->onTap(close);
        }));
}

// ---- The note sheet.
void openNote(Screen& s) {
    sfx::playSound("paper", 0);
    // The catcher was placed after the note and covers the content, so once its alpha is raised, a
    // tap anywhere on the content can close the sheet.
    s.noteCatcher->alpha = 1;
    // Opening and closing can follow each other quickly; stopping the old transition first keeps
    // two of them from driving the sheet's scale and alpha together.
    engine::transition::cancel(s.note);
    s.note->xScale = s.note->yScale = 0.5f;
    s.note->alpha = 0;
    engine::transition::to(s.note, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 1000, .transition = Easing::OutExpo});
}

void closeNote(Screen& s) {
    s.noteCatcher->alpha = 0;
    engine::transition::cancel(s.note);
    s.note->alpha = 0;
}

// ---- Building the page.
void build(Screen& s) {
    // Creation order is stacking order. The stars come before the medals and so fly behind them,
    // while the note sheet and its catcher come after the objects and clues and cover them.
    s.root = display::newGroup();
    common::page::sideBorders(s.root, common::fit::pageFactor());
    s.content = display::newGroup(s.root);
    s.content->name = std::string(names::content);

    place(s.content, background);
    s.stars = display::newGroup(s.content);
    s.stars->name = std::string(names::stars);
    s.stars->alpha = 0;
    // The stars are alike at first and differ by index: starBurst() pairs the group's children
    // with the rows of `stars` in this order, so nothing else may be added to the group.
    for (size_t i = 0; i < std::size(stars); ++i) place(s.stars, star);
    for (const auto& m : medals) {
        auto pic = place(s.content, m.picture, m.key);
        pic->isVisible = false;
        s.medalPictures[m.key] = pic;
    }
    s.hand = place(s.content, hand, names::hand);
    s.hand->rotation = handRotation;
    s.hand->xScale = s.hand->yScale = handScale;
    s.hand->alpha = 0;

    auto objectsGroup = display::newGroup(s.content);
    objectsGroup->x = objectsShiftX;
    objectsGroup->y = objectsShiftY;
    place(objectsGroup, noteButton, names::noteButton)->onTap(common::tapOn(s.shared_from_this(), openNote));
    for (const auto& o : objects) s.things[o.key] = place(objectsGroup, o.picture, o.key);

    auto cluesGroup = display::newGroup(s.content);
    cluesGroup->x = cluesShiftX;
    cluesGroup->y = cluesShiftY;
    for (size_t i = 0; i < std::size(clueKeys); ++i) s.things[clueKeys[i]] = place(cluesGroup, cluePictures[i], clueKeys[i]);
    // The map holds both the objects and the clues by now, so one loop hides them all;
    // inventaire_go() shows the held ones afterwards.
    for (auto& [key, pic] : s.things) pic->isVisible = false;

    s.note = place(s.content, noteSheet, names::note);
    s.note->xScale = s.note->yScale = 0.5f;
    s.note->alpha = 0;
    s.banner = place(s.content, banner, names::banner);
    s.banner->alpha = 0;
    s.noteCatcher =
        common::kit::zone(s.content, {0, 0, display::contentWidth, display::contentHeight}, names::noteCatcher);
    s.noteCatcher->alpha = 0;
    s.noteCatcher->onTap(common::tapOn(s.shared_from_this(), closeNote));

    // Two objects share the work: the holder carries the place, the slide and the fade, while the
    // button inside it pulses. On a single object, the slide's scale and the pulse's scale would
    // overwrite each other.
    s.machineHolder = display::newGroup(s.content);
    s.machineHolder->x = machine.x;
    s.machineHolder->y = machine.y;
    s.machineHolder->alpha = 0;
    s.machine = place(s.machineHolder, common::kit::movedTo(machine, 0, 0), names::machineButton);

    for (const auto& m : medals) s.medalZones[m.key] = common::kit::zone(s.content, m.zone, names::zone(m.key));
}

// The clues to throb for the row of the resume point. The row's clue is the new
// one when it was not shown before; when it was (the player went on to a screen
// that leaves the same resume point), the clues held but never shown are new.
std::vector<const ClueRow*> newClues(const ClueRow& row, const engine::Box& inv, const std::set<std::string>& shown) {
    // A row whose clue is not held gives an empty list, so nothing throbs, although clueStep()
    // still moves the resume point.
    if (!held(inv, row.clue)) return {};
    if (!shown.count(std::string(row.clue))) return {&row};
    // Example: the resume point is "jurassique.jur_camps" and indice_rado was shown before, but
    // indice_ptero is held and not yet shown. The loop then returns the indice_ptero row, not the
    // one that matched the resume point.
    std::vector<const ClueRow*> found;
    for (const auto& r : clueRows)
        if (held(inv, r.clue) && !shown.count(std::string(r.clue))) found.push_back(&r);
    // With no unseen clue at all, the row's own clue throbs again, so a held clue always yields
    // something to show.
    if (found.empty()) found.push_back(&row);
    return found;
}

// The clues shown by earlier openings. A clue that is not held any more means
// a new adventure began since: nothing of this one has been shown.
std::set<std::string> shownClues(const engine::Box& inv) {
    std::set<std::string> shown;
    // The list is stored as clue keys separated by spaces, so a clue key must not contain one.
    std::istringstream words(inv.str(std::string(shownCluesKey)));
    for (std::string w; words >> w;) shown.insert(w);
    for (auto& k : shown)
        if (!held(inv, k)) return {};
    return shown;
}

void rememberShownClues(engine::Box& inv) {
    std::string list;
    for (auto k : clueKeys)
        if (held(inv, k)) {
            if (!list.empty()) list += ' ';
            list += k;
        }
    // The list is rebuilt in the order of clueKeys, so the same holdings give the same text and an
    // opening without news causes no save.
    if (inv.str(std::string(shownCluesKey)) == list) return;
    inv.set(std::string(shownCluesKey), list);
    inv.save();
}

// Both transitions are started at once; the second waits exactly as long as the first lasts, so
// they run one after the other on the same picture.
void shrinkAndBack(const ImagePtr& pic) {
    engine::transition::to(pic, {.xScale = throbScale, .yScale = throbScale, .alpha = 1, .time = throbMs,
                                 .transition = Easing::OutQuad});
    engine::transition::to(pic, {.xScale = 1, .yScale = 1, .alpha = 1, .time = throbMs, .delay = throbMs,
                                 .transition = Easing::OutQuad});
}

void throb(Screen& s, const ClueRow& row) {
    auto pic = s.things[row.clue];
    // clueStep() runs before the loop that shows held clues, so the picture is still hidden at
    // this point.
    pic->isVisible = true;
    pic->alpha = 1;
    shrinkAndBack(pic);
    // `row` refers to an entry of the constant clueRows table, so the reference is still valid
    // when the timer fires.
    main::timerStash[std::string(row.throbTimer)] = engine::timer::performWithDelay(
        secondThrobAt, common::later(s.shared_from_this(), [&row](Screen& s) { shrinkAndBack(s.things[row.clue]); }));
}

void playLine(const char* field, const char* path) {
    sfx::loadSound(field, path);
    sfx::playVoice(field, 0);
}

// A clue was just found: show it, send the player back to its era's camp and
// give the map button news a little later.
void clueStep(Screen& s, engine::Box& inv) {
    auto& pref = *main::pref;
    // With the last clue, the return to a camp and the news on the map are skipped. The resume
    // point stays as it is, and victory() takes over later in the same opening.
    if (allCluesHeld(inv)) {
        playLine("allIndice", "audio/voix_off/generique/winindice.mp3");
        inv.set("indicefound", 0);
        inv.save();
        return;
    }
    // Cleared and saved at once, so that reopening the inventory does not announce the same clue
    // again.
    inv.set("indicefound", 0);
    inv.save();
    auto resumeAt = pref.str("varscreen");
    for (const auto& row : clueRows) {
        if (row.resumeAt != resumeAt) continue;
        for (auto* clue : newClues(row, inv, shownClues(inv))) throb(s, *clue);
        // The resume point moves from the clue's scene to the camp: "cretace.cre_tyran_indice",
        // for example, becomes "cretace.cre_camps" with the ship at "cre_camps".
        pref.set("varscreen", std::string(row.camp));
        pref.set("ship_pos", std::string(row.shipPos));
        pref.save();
        break;
    }
    // Has to come before the new line is played, or it would cut off that line instead of an older
    // one.
    sfx::shutVoice();
    playLine("findIndice2", "audio/voix_off/generique/findindice2.mp3");
    main::timerStash["carte"] = engine::timer::performWithDelay(mapNewsAt, common::later(s.shared_from_this(), [](Screen&) {
        // The new state is stored before the toolbar is opened and pulsed, so that both calls can
        // find it.
        main::pref->set("go_carte", 2);
        main::pref->save();
        palette_iphone::openPalette();
        palette_iphone::test_pulse();
    }));
}

void starBurst(Screen& s, float rightEdge) {
    // Moves the group so that a resting star's right edge falls on `rightEdge`. If the star were
    // 100 wide, an edge of 1100 would give x = 1100 - (1835 + 50) = -785; the height is 1100 - 698
    // = 402.
    s.stars->x = rightEdge - (star.x + star.width / 2);
    s.stars->y = burstY - star.y;
    engine::transition::cancel(s.stars);
    s.stars->alpha = 0;
    engine::transition::to(s.stars, {.alpha = 1, .time = 200});
    for (size_t i = 0; i < std::size(stars); ++i) {
        // The + 1 is there because child() counts from 1 while the table counts from 0.
        auto one = s.stars->child(static_cast<int>(i) + 1);
        const auto& st = stars[i];
        // All medals share these four stars. When two are won in one opening, the second burst
        // starts while the first still flies, so each star is stopped and put back in place before
        // it flies again.
        engine::transition::cancel(one);
        one->x = star.x;
        one->y = star.y;
        one->rotation = 0;
        one->alpha = 1;
        common::star_burst::fly(one, st);
    }
}

void revealMedal(Screen& s, const Medal& m) {
    sfx::playSound("win_medaille", 0);
    auto pic = s.medalPictures[m.key];
    pic->isVisible = true;
    pic->xScale = pic->yScale = 0.5f;
    pic->alpha = 0;
    engine::transition::to(pic, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutExpo});
    starBurst(s, m.starsRightEdge);
    // This runs 500 ms after the award, when inventaire_go() has already attached the rule pop-up
    // to the zone, so the tap is gone for the rest of this opening.
    s.medalZones[m.key]->clearListeners();
}

void medalRules(Screen& s, engine::Box& inv) {
    for (const auto& m : medals) {
        // Any value other than 0 counts as already awarded: the rule is not asked again, and no
        // second announcement follows.
        if (inv.num(std::string(m.key), 0) != 0 || !m.rule()) continue;
        // Recorded before the animation is scheduled, so a player who leaves within the first 500
        // ms keeps the medal and does not win it twice.
        inv.set(std::string(m.key), 1);
        inv.save();
        engine::analytics::logEvent(std::string(m.event));
        main::timerStash[std::string(m.revealTimer)] = engine::timer::performWithDelay(
            medalRevealAt, common::later(s.shared_from_this(), [&m](Screen& s) { revealMedal(s, m); }));
        // Medals won together open their pop-ups at the same 2000 ms. They stack, and closing the
        // top one brings back the one beneath.
        main::timerStash[std::string(m.popTimer)] = engine::timer::performWithDelay(
            awardPopupAt, common::later(s.shared_from_this(), [&m](Screen& s) { openPopup(s, m.award, awardRaise); }));
    }
}

bool inFinale(const std::string& resumeAt) {
    for (auto f : finaleScreens)
        if (f == resumeAt) return true;
    return false;
}

void tapMachine(Screen& s) {
    // The departure is not immediate, so further taps are ignored once the first has chosen the
    // destination.
    if (s.leaving) return;
    s.leaving = true;
    auto& pref = *main::pref;
    if (inFinale(pref.str("varscreen"))) {
        dispose_all::invMem = 0;
        pref.set("go_ave", 0);
        for (auto k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) pref.set(k, 1);
        pref.save();
        // The hook is tested before the call because it can be empty.
        if (main::cleanupParticles) main::cleanupParticles();
        common::kit::leaveSoon(std::string(crashLanding));
    } else {
        dispose_all::invMem = 1;
        if (main::cleanupParticles) main::cleanupParticles();
        common::kit::leaveSoon(std::string(timeMachine));
    }
}

// All four clues: the banner, and the button to the finale.
void victory(Screen& s, engine::Box& inv) {
    s.banner->alpha = 1;
    auto shown = inv.get("allfound");
    // Only a stored boolean false counts as the first time. An absent key or a value of another
    // type is treated as seen before, and the button then appears at its later place without the
    // slide.
    bool firstTime = shown && std::holds_alternative<bool>(*shown) && !std::get<bool>(*shown);
    auto& holder = *s.machineHolder;
    if (firstTime) {
        // Saved before the 11-second wait begins, so leaving early still makes the next opening
        // take the other branch.
        inv.set("allfound", true);
        inv.save();
        float top = common::fit::topOffset();
        // The slide starts 100 to the left, at 390 - 100 = 290, and ends at 390; only x, scale and
        // alpha change, as the height is the same at both ends.
        holder.x = machine.x - machineSlideFrom;
        holder.y = machine.y + top;
        holder.xScale = holder.yScale = 0.5f;
        holder.alpha = 0;
        main::transitionStash["ship"] = engine::transition::to(
            s.machineHolder, {.x = machine.x, .y = machine.y + top, .xScale = 1, .yScale = 1, .alpha = 1,
                              .time = 500, .delay = machineSlidesAt, .transition = Easing::OutQuad});
        // Uses the same delay as the slide, so sound and movement start together.
        main::timerStash["shipshound"] =
            engine::timer::performWithDelay(machineSlidesAt, [] { sfx::playSound("fastWoosh", 0); });
    } else {
        holder.x = machineLaterX;
        holder.y = machineLaterY;
        holder.alpha = 1;
    }
    s.machine->onTap(common::tapOn(s.shared_from_this(), tapMachine));
}

// The content group shrinks to the visible height on tall displays, and to the
// visible width on the others; the borders stay where they were placed.
void fitToDisplay(Screen& s) {
    const auto& d = engine::device();
    // The divisor is the measured width of the content and not the screen's nominal width, because
    // the background alone is 2278 wide. If that is the full extent, a viewable width of 2048
    // gives about 0.899.
    double factor = common::fit::displayRatio() >= 1.6 ? common::fit::pageFactor()
                                                        : d.viewableContentWidth() / s.content->localBounds().width();
    s.content->xScale = s.content->yScale = static_cast<float>(factor);
    s.content->y = common::fit::topOffset();
}

}  // namespace

void inventaire_go() {
    engine::analytics::init(dispose_all::flurryID);
    auto inv = engine::Box::open("inv");
    engine::Box::open("biblio");
    main::palette = main::Toolbar::Adventure;
    palette_iphone::callpal();
    common::page::libraryMusic();

    auto s = common::freshState<Screen>();
    auto& pref = *main::pref;
    // An absent value reads as 0, so it counts as a first visit too; storing 1 right away keeps
    // the briefing from playing at the next opening.
    bool firstVisit = pref.num("inven", 0) == 0;
    if (firstVisit) {
        playLine("briefinv", "audio/voix_off/generique/briefinv.mp3");
        pref.set("inven", 1);
        pref.save();
    }
    build(*s);
    if (firstVisit) {
        pulseForever(s->hand);
        main::timerStash["snd"] = engine::timer::performWithDelay(handShowsAt, common::later(s, [](Screen& s) {
            // A pop-up may have been opened during the 6-second wait; without this test the echo
            // would sound for a hand that is already hidden.
            if (s.handGone) return;
            engine::transition::to(s.hand, {.x = handSlideToX, .alpha = 1, .time = handSlideMs,
                                            .transition = Easing::OutQuad});
            sfx::playSound("but_echo4", 0);
        }));
    }
    pulseForever(s->machine);

    if (inv->num("indicefound", 0) == 1) clueStep(*s, *inv);
    s->hand->onTap(common::tapOn(s, [](Screen& s) { openPopup(s, archaeologist.ruleText, archaeologist.ruleRaise); }));

    for (const auto& o : objects)
        if (held(*inv, o.key)) s->things[o.key]->isVisible = true;
    // Medals from earlier openings are shown before medalRules() runs. In the other order, a medal
    // won just now would appear at once instead of waiting for its reveal.
    for (const auto& m : medals)
        if (held(*inv, m.key)) s->medalPictures[m.key]->isVisible = true;
    medalRules(*s, *inv);
    for (auto k : clueKeys)
        if (held(*inv, k)) s->things[k]->isVisible = true;
    rememberShownClues(*inv);
    if (allCluesHeld(*inv)) victory(*s, *inv);

    // Only held objects get a handler, so the place of an object not yet found does not give away
    // its fact.
    for (const auto& o : objects)
        if (held(*inv, o.key))
            s->things[o.key]->onTap(common::tapOn(s, [&o](Screen& s) { openPopup(s, o.fact, o.raise); }));
    // The zones explain the rule whether the medal is held or not; only a medal revealed in this
    // opening loses its handler later.
    for (const auto& m : medals)
        s->medalZones[m.key]->onTap(common::tapOn(s, [&m](Screen& s) { openPopup(s, m.ruleText, m.ruleRaise); }));

    // Comes last because the width of the content group depends on everything placed in it.
    fitToDisplay(*s);
}

}  // namespace game::interface::inventaire
