/*
 * Thin calls through which the library pages and the cards reach fonts, toolbars, sounds and the
 * transition stash. Two of them branch on state kept elsewhere: the card's toolbar on flagBiblio,
 * the briefing on the "biblio" entry of the preferences.
 */
#include "game/common/screen_links.hpp"

#include "engine/audio.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::links {

namespace sfx = game::interface::sfx;

namespace {
constexpr const char* interfaceMusic = "interface";
constexpr const char* briefingField = "briefbiblio";
constexpr const char* briefingLine = "audio/voix_off/generique/briefbiblio.mp3";
}  // namespace

// The names are copied at the first call, so a later change to main's fonts does not show here.
const Fonts& fonts() {
    static const Fonts f{main::biblioFont, main::biblioFontBold};
    return f;
}

const std::string& analyticsKey() { return dispose_all::flurryID; }

bool fromSummaryMenu() { return dispose_all::flagBiblio == 1; }

void cardToolbar() {
    if (fromSummaryMenu()) {
        main::palette = main::Toolbar::Home;
        palette_acceuil::callpal();
    } else {
        palette_iphone::callpal();
    }
}

void libraryToolbar() { palette_iphone::callpal(); }

void click(std::string_view sound) { sfx::playPal(std::string(sound)); }

void libraryMusic() {
    sfx::ensureMusic(interfaceMusic);
    sfx::ambimem = nullptr;
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);
}

bool libraryBriefing() {
    auto& pref = main::pref;
    // Without preferences, or once "biblio" is nonzero, nothing plays and the caller gets false.
    if (!pref || pref->num("biblio", 0) != 0) return false;
    sfx::loadSound(briefingField, briefingLine);
    pref->set("biblio", 1);
    pref->save();
    sfx::playVoice(briefingField, 0);
    return true;
}

// Overwrites the handle already under that name and makes no cancel call for it.
void stashTransition(const std::string& name, engine::TransitionHandle h) { main::transitionStash[name] = h; }

}  // namespace game::common::links
