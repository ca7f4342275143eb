/*
 * Builds one era's library page by pairing the roster's rows with the library's places by index
 * and setting each dinosaur's picture from its saved state. `build` starts the music, the toolbar
 * or back button, and the briefing before it draws, and scales the whole page to the display at
 * the end. The back button, tabs and thumbnails share one `Page` flag, so the first tap that
 * leaves shuts out the others. States are read only while building, so a change shows on the next
 * build.
 */
#include "game/common/era_library.hpp"

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/page.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"

namespace game::common::era_library {

namespace names {
std::string tab(roster::Era era) { return "tab_" + std::string(roster::epochOf(era)); }
std::string thumbnail(std::string_view key) { return "vignette_" + std::string(key); }
std::string silhouette(std::string_view key) { return "off_" + std::string(key); }
std::string label(std::string_view key) { return "nom_" + std::string(key); }
}  // namespace names

namespace {

using engine::GroupPtr;

// The page on show.
struct Page {
    bool leaving = false;  // a way out was taken
};

// The name of a dinosaur met but whose card was never opened: 0.5 and back in 800 ms, for as long as the page lives.
void pulse(const std::shared_ptr<engine::Text>& label, bool dimFirst, const std::string& stashName) {
    engine::transition::Params dim{.alpha = fixed::pulseLow, .time = fixed::pulseHalfMs};
    engine::transition::Params bright{.alpha = 1, .time = fixed::pulseHalfMs};
    kit::pingPong(label, dimFirst ? dim : bright, dimFirst ? bright : dim, stashName, stashName);
}

}  // namespace

Point backButtonCentre() {
    float x = fit::displayRatio() <= 1.6 ? 50 : 0;
    float bottom = engine::display::contentHeight - fit::topOffset() + 20;
    // The picture is placed by its centre, so half its scaled height, 113 * 1.05 / 2 or about 59,
    // is taken off to rest its lower edge on `bottom`.
    return {x, bottom - fixed::backButton.height * fixed::backButton.yScale / 2};
}

GroupPtr build(const Library& lib) {
    auto rows = roster::ofEra(lib.era);
    // A mismatch is logged and the page is still built: the loop below stops at the shorter list.
    if (rows.size() != lib.places.size())
        engine::logLine("bibliotheque: the page has " + std::to_string(lib.places.size()) + " places for " +
                        std::to_string(rows.size()) + " dinosaurs");

    page::libraryMusic();
    const bool fromMenu = page::fromSummaryMenu();
    if (!fromMenu) page::libraryToolbar();
    // The briefing starts once the toolbar is up: the toolbar silences the voice as it builds.
    page::libraryBriefing();

    const double k = fit::pageFactor();
    auto root = std::make_shared<engine::Group>();
    page::sideBorders(root, k);

    auto pageGroup = engine::display::newGroup(root);
    pageGroup->name = names::page;
    kit::place(pageGroup, fixed::background);

    // One way out at a time: a second tap before the screen is left opens nothing more.
    auto shown = freshState<Page>();

    if (fromMenu) {
        Point c = backButtonCentre();
        auto back = kit::place(pageGroup, kit::movedTo(fixed::backButton, c.x, c.y));
        back->onTap(tapOn(shown, [](Page& p) {
            if (p.leaving) return;
            p.leaving = true;
            kit::leaveNow(std::string(fixed::menu));
        }));
    }

    auto shelf = engine::display::newGroup(pageGroup);
    shelf->y = -fixed::raise;
    // `Picture` only views its path, so the joined text needs a named string that lives until the
    // tab bar is placed.
    const std::string tabBarPath = std::string(roster::pictureFolder) + std::string(lib.tabBar);
    kit::Picture tabBar = fixed::tabBar;
    // The object's name is the file name without its extension: "tabs.png" would give "tabs".
    tabBar.name = lib.tabBar.substr(0, lib.tabBar.rfind('.'));
    tabBar.path = tabBarPath;
    kit::place(shelf, tabBar);
    for (auto& tab : fixed::tabs) {
        if (tab.era == lib.era) continue;
        auto zone = kit::zone(shelf, tab.zone, names::tab(tab.era));
        std::string target(roster::libraryOf(tab.era));
        zone->onTap(tapOn(shown, [target](Page& p) {
            if (p.leaving) return;
            p.leaving = true;
            page::click("but_blip1");
            kit::leaveSoon(target);
        }));
    }

    size_t n = std::min(rows.size(), lib.places.size());
    for (size_t i = 0; i < n; ++i) {
        const roster::Dino& dino = rows[i];
        const Place& place = lib.places[i];
        auto thumb = kit::place(shelf, kit::movedTo(dino.thumbnail, place.thumbnail.x, place.thumbnail.y));
        thumb->name = names::thumbnail(dino.key);
        thumb->isVisible = false;
        auto sil = kit::place(shelf, kit::movedTo(dino.silhouette, place.silhouette.x, place.silhouette.y));
        sil->name = names::silhouette(dino.key);
        auto label = page::centredText(shelf, dino.name, fixed::labelFont, lib.labelSize, place.label.x, place.label.y);
        label->name = names::label(dino.key);

        int state = roster::state(dino.key);
        // Any other state leaves the thumbnail hidden and without a tap, with the silhouette in
        // its place.
        if (state != roster::Recorded && state != roster::Opened) continue;
        thumb->isVisible = true;
        sil->isVisible = false;
        // The tap runs after this loop's row reference is gone, so it carries its own copies of
        // the key and card name.
        std::string key(dino.key), card(dino.card);
        thumb->onTap(tapOn(shown, [key, card](Page& p) {
            if (p.leaving) return;
            p.leaving = true;
            page::click("but_percu2");
            // Marked before leaving, so the next build finds the card opened and this name no
            // longer pulses.
            roster::markOpened(key);
            kit::leaveSoon(card);
        }));
        // `pulse` takes whether the dimming half comes first, the reverse of `brightFirst`; the
        // key in the stash name keeps each label's pulse apart.
        if (state == roster::Recorded) pulse(label, !place.brightFirst, "biblio_" + key);
    }

    fit::toTopCentre(*pageGroup, k, 1024);
    return root;
}

}  // namespace game::common::era_library
