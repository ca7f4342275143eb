/*
 * Builds the help screen as a stack of full-page pictures that are reordered, not rebuilt. A tap
 * on a tab or a zone ends in showPage(), which raises the wanted page, hides the other pictures
 * and lifts the column, marker and toolbar back on top. The state sits in one shared Book that the
 * tap handlers receive through common::tapOn. Four game pages are added only when the Games tab
 * first opens. The toolbar is built before the book, and its choice is kept in main::palette,
 * which later page changes read.
 */
#include "game/interface/help.hpp"

#include <map>
#include <memory>
#include <string>

#include "engine/device.hpp"
#include "game/common/adult_gate.hpp"
#include "game/common/eras.hpp"
#include "game/common/fit.hpp"
#include "game/common/page.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/palette_iphone.hpp"

namespace game::interface::help {

namespace {

using engine::GroupPtr;
using engine::ObjPtr;
using RectPtr = std::shared_ptr<engine::Rect>;
namespace display = engine::display;

using common::kit::Zone;

enum class Page {
    General, MachineMap, InventoryLibrary, GamesMenu, Solutions1, Solutions2,
    Stego, Tyran, Ptero, Dive, Labyrinth, Raft, Pipe,
};

// Every page is a full picture of the book, 2048 x 1536, centred on the content space.
struct PageFile {
    Page page;
    std::string_view path;
};
constexpr PageFile pageFiles[] = {
    {Page::General, "images/interface/aide/aide_general.jpg"},
    {Page::MachineMap, "images/interface/aide/machine_carte.jpg"},
    {Page::InventoryLibrary, "images/interface/aide/invent_biblio.jpg"},
    {Page::GamesMenu, "images/interface/aide/jeu_som.jpg"},
    {Page::Solutions1, "images/interface/aide/aide_solution.jpg"},
    {Page::Solutions2, "images/interface/aide/aide_solution_2.jpg"},
    {Page::Stego, "images/interface/aide/jeu_stego.jpg"},
    {Page::Tyran, "images/interface/aide/jeu_tyran.jpg"},
    {Page::Ptero, "images/interface/aide/jeu_ptero.jpg"},
    {Page::Dive, "images/interface/aide/jeu_ssmarin.jpg"},
    {Page::Labyrinth, "images/interface/aide/jeu_laby.jpg"},
    {Page::Raft, "images/interface/aide/jeu_rado.jpg"},
    {Page::Pipe, "images/interface/aide/jeu_circuit.jpg"},
};
// The game pages built the first time the Games tab opens.
constexpr Page pagesOfFirstGamesTab[] = {Page::Dive, Page::Stego, Page::Ptero, Page::Tyran};

// What a tab does with the zones of the games menu and the solutions.
enum class Zones { Plain, Games, Solutions, Mail };
// `markerY` is the height the star moves to. The mail row's page and markerY are placeholders,
// since openTab() returns before it reads them.
struct Tab {
    std::string_view name;
    Zone zone;
    Page page;
    float markerY;
    Zones zones;
};
// The first row also gives the marker's starting height, so it has to stay the tab of the page
// that buildBook() shows first.
constexpr Tab tabs[] = {
    {"tab_general", {30, 50, 250, 150}, Page::General, 145, Zones::Plain},
    {"tab_machine", {30, 260, 240, 170}, Page::MachineMap, 363, Zones::Plain},
    {"tab_inventory", {30, 500, 240, 160}, Page::InventoryLibrary, 607, Zones::Plain},
    {"tab_games", {30, 705, 240, 150}, Page::GamesMenu, 800, Zones::Games},
    {"tab_solutions", {30, 930, 240, 180}, Page::Solutions1, 1045, Zones::Solutions},
    {"tab_mail", {30, 1165, 240, 180}, Page::General, 0, Zones::Mail},
};

struct GameZone {
    std::string_view name;
    Zone zone;
    Page page;
};
constexpr GameZone gameZones[] = {
    {"game_stego", {730, 100, 350, 250}, Page::Stego},
    {"game_tyran", {1280, 100, 350, 250}, Page::Tyran},
    {"game_ptero", {490, 530, 350, 250}, Page::Ptero},
    {"game_dive", {1000, 530, 350, 250}, Page::Dive},
    {"game_labyrinth", {1530, 530, 350, 250}, Page::Labyrinth},
    {"game_raft", {720, 950, 370, 250}, Page::Raft},
    {"game_pipe", {1290, 955, 370, 250}, Page::Pipe},
};

constexpr std::string_view background = "images/interface/fond_help.jpg";
constexpr std::string_view column = "images/interface/aide/colonne_left.jpg";
constexpr std::string_view marker = "images/interface/aide/star.png";
constexpr float columnX = 153, columnY = 692, columnWidth = 305, columnHeight = 1388;
constexpr float markerX = 115, markerSize = 78;
constexpr Zone nextZone{1590, 1020, 400, 80};
constexpr Zone backToMenuZone{600, 1285, 400, 80};
constexpr Zone backZone{325, 1285, 220, 80};
constexpr float bookLift = 10;

// The book on show. Only the page in front is shown: the pages behind it
// are hidden, so that they hold no picture while they cannot be seen.
struct Book {
    GroupPtr book, solutions, games, zones;
    // The two maps differ for grouped pages: the front of GamesMenu is the whole games group, so
    // its tap zones rise with it, while its entry in `pictures` is the image alone.
    std::map<Page, ObjPtr> fronts;  // what a page change brings to the front
    std::map<Page, ObjPtr> pictures;  // the page pictures themselves
    ObjPtr column, marker;
    RectPtr next, backToMenu;
    bool gamePagesBuilt = false;
    bool leaving = false;
};
using BookPtr = std::shared_ptr<Book>;

// A page with no row yields an empty path, so a new Page value needs its row in pageFiles.
std::string_view pathOf(Page p) {
    for (const auto& f : pageFiles)
        if (f.page == p) return f.path;
    return {};
}

// A page picture, hidden unless it is the one on show: a page built hidden is
// not even decoded until it comes to the front.
ObjPtr addPage(Book& b, const GroupPtr& parent, Page p, bool shown = false) {
    constexpr float w = display::contentWidth, h = display::contentHeight;
    common::kit::Picture row{"", pathOf(p), w, h, w / 2, h / 2};
    row.shown = shown;
    auto page = common::kit::place(parent, row);
    // showPage() hides pages by walking this map; a picture left out of it would stay visible for
    // good.
    b.pictures[p] = page;
    return page;
}

void blip() { sfx::playSound("but_blip1", 0); }

// The toolbar's group in front of the pages drawn since it was built.
void toolbarToFront() {
    // A screen builds one of the two toolbars, and main::palette tells which group to raise. The
    // null test covers a toolbar whose group does not exist.
    const auto& group =
        main::palette == main::Toolbar::Adventure ? palette_iphone::menuGroup : palette_acceuil::menuGroup;
    if (group) group->toFront();
}

void columnToFront(Book& b) {
    // The order matters, because a later toFront() lands above an earlier one: the marker has to
    // end up over the column.
    b.column->toFront();
    b.marker->toFront();
    toolbarToFront();
}

void showPage(Book& b, Page p) {
    // Dive, Stego, Ptero and Tyran enter the maps only in buildGamePages(). Their zones stay
    // hidden until the Games tab, which builds those pages first, so a tap on one finds its page
    // here.
    if (auto it = b.fronts.find(p); it != b.fronts.end()) it->second->toFront();
    for (auto& [page, picture] : b.pictures) picture->isVisible = page == p;
    columnToFront(b);
}

void buildGamePages(Book& b) {
    if (b.gamePagesBuilt) return;
    b.gamePagesBuilt = true;
    for (auto p : pagesOfFirstGamesTab) b.fronts[p] = addPage(b, b.book, p);
    // The new pages join the top of the book, so the menu and its zones are put back above them.
    b.games->toFront();
}

void openTab(Book& b, const Tab& t) {
    blip();
    // The mail tab leaves the book as it stands: the question goes to the adult gate, and no zone,
    // marker or page changes.
    if (t.zones == Zones::Mail) {
        common::adult_gate::askToGo(common::adult_gate::Outside::MailToMaker);
        return;
    }
    if (t.zones == Zones::Games) buildGamePages(b);
    // The zones are set from the tab alone, whatever was on show before. Going from Solutions to
    // Games, for example, shows the game zones and hides `next`, so no zone of the old page
    // remains active over the new one.
    b.zones->isVisible = t.zones == Zones::Games;
    b.next->isVisible = t.zones == Zones::Solutions;
    b.backToMenu->isVisible = false;
    b.marker->y = t.markerY;
    showPage(b, t.page);
}

void goBack(Book& b) {
    // A second tap while the departure is pending must not write the states and leave again.
    if (b.leaving) return;
    b.leaving = true;
    auto& pref = *main::pref;
    // The button states are stored and saved before the departure, so the next screen's toolbar
    // can start from them.
    for (auto k : {"go_help", "go_home", "go_inv", "go_carte", "go_machine", "go_biblio"}) pref.set(k, 1);
    pref.set("go_ave", 0);
    pref.save();
    common::kit::leaveSoon(pref.str("varscreen"), "go_av");
}

void buildToolbar() {
    // main::palette is set along with the toolbar because toolbarToFront() reads it at each page
    // change; if the two disagreed, the wrong group would be raised.
    if (common::eras::eraMap(main::pref->str("epochMem"))) {
        main::palette = main::Toolbar::Adventure;
        palette_iphone::callpal();
    } else {
        main::palette = main::Toolbar::Home;
        palette_acceuil::callpal();
    }
}

void buildBook(const BookPtr& bp, const GroupPtr& root) {
    // Creation order is the first stacking order. General is therefore the last page added, the
    // one built visible, and the column and marker come after it.
    auto& b = *bp;
    b.book = display::newGroup(root);
    b.book->name = std::string(names::book);

    b.solutions = display::newGroup(b.book);
    addPage(b, b.solutions, Page::Solutions1);
    b.next = common::kit::zone(b.solutions, nextZone, names::next);
    b.next->isVisible = false;
    // The front is the group and not the picture, so the `next` zone comes up together with its
    // page.
    b.fronts[Page::Solutions1] = b.solutions;
    b.fronts[Page::Solutions2] = addPage(b, b.book, Page::Solutions2);
    b.fronts[Page::InventoryLibrary] = addPage(b, b.book, Page::InventoryLibrary);
    for (auto p : {Page::Pipe, Page::Labyrinth, Page::Raft}) b.fronts[p] = addPage(b, b.book, p);

    b.games = display::newGroup(b.book);
    addPage(b, b.games, Page::GamesMenu);
    b.zones = display::newGroup(b.games);
    b.zones->name = std::string(names::gameZones);
    b.zones->isVisible = false;
    b.fronts[Page::GamesMenu] = b.games;
    // `g` refers to a row of a namespace-scope constant, so the reference captured by the tap
    // handler stays valid after the loop. The tab loop below relies on the same thing.
    for (const auto& g : gameZones)
        common::kit::zone(b.zones, g.zone, g.name)->onTap(common::tapOn(bp, [&g](Book& b) {
            blip();
            showPage(b, g.page);
            b.backToMenu->isVisible = true;
        }));

    b.backToMenu = common::kit::zone(b.book, backToMenuZone, names::backToMenu);
    b.backToMenu->isVisible = false;
    b.backToMenu->onTap(common::tapOn(bp, [](Book& b) {
        blip();
        b.backToMenu->isVisible = false;
        showPage(b, Page::GamesMenu);
    }));
    b.next->onTap(common::tapOn(bp, [](Book& b) {
        blip();
        // The second solutions page has no successor, so `next` goes away; tapping the Solutions
        // tab brings it back with the first page.
        b.next->isVisible = false;
        b.backToMenu->isVisible = false;
        showPage(b, Page::Solutions2);
    }));

    b.fronts[Page::MachineMap] = addPage(b, b.book, Page::MachineMap);
    b.fronts[Page::General] = addPage(b, b.book, Page::General, true);
    b.column = common::page::picture(b.book, column, columnWidth, columnHeight, columnX, columnY);
    b.marker = common::page::picture(b.book, marker, markerSize, markerSize, markerX, tabs[0].markerY);
    b.marker->name = std::string(names::marker);

    for (const auto& t : tabs)
        common::kit::zone(b.book, t.zone, t.name)->onTap(common::tapOn(bp, [&t](Book& b) { openTab(b, t); }));
    common::kit::zone(b.book, backZone, names::back)->onTap(common::tapOn(bp, goBack));
}

// The book shrinks to the visible height on tall displays, to the visible width on the others.
void fitBook(Book& b) {
    const auto& d = engine::device();
    // Below a ratio of 1.6 the width decides: with a content width of 2048, a viewable width of
    // 1920 gives 1920 / 2048 = 0.9375.
    double factor = common::fit::displayRatio() >= 1.6 ? common::fit::pageFactor()
                                                        : d.viewableContentWidth() / display::contentWidth;
    b.book->xScale = b.book->yScale = static_cast<float>(factor);
    b.book->y = common::fit::topOffset() - bookLift;
}

}  // namespace

engine::GroupPtr new_() {
    common::page::libraryMusic();
    buildToolbar();
    auto root = std::make_shared<engine::Group>();
    root->name = "help";
    // The background goes into the root and not into the book, so fitBook() does not shrink it and
    // it fills the margins around the scaled book.
    common::page::picture(root, background, display::contentWidth, display::contentHeight,
                          display::contentWidth / 2, display::contentHeight / 2);
    auto b = common::freshState<Book>();
    buildBook(b, root);
    fitBook(*b);
    return root;
}

}  // namespace game::interface::help
