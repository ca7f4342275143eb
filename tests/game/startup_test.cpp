// Start-up: the saved boxes on the first and later launches, the sound
// service's start, the opening film, the display configuration by device and
// the screens the game can open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/audio.hpp"
#include "engine/film.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/common/eras.hpp"
#include "game/config.hpp"
#include "game/initbox.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/scenes.hpp"
#include "launch.hpp"
#include "tests/support/private_tmpfs.hpp"

using engine::Value;
namespace fs = std::filesystem;
namespace sfx = game::interface::sfx;

namespace {

using Keys = std::map<std::string, Value>;

// Adds the "already visited" keys to the others of the pref box, each at 0. Takes its map by
// value, so the caller's braces can be passed in and the filled copy handed back.
Keys visited(Keys k) {
    for (const char* f : {"T_explo1", "T_explo2", "T_volcan", "T_ssmarin", "J_explo1", "J_eat1", "J_eat2",
                          "J_eat3", "J_steg1", "J_stegBrief", "J_balanc", "J_careB", "J_carefour", "J_chut",
                          "J_deadAllo", "J_deadB", "J_dent", "J_empil", "J_entre", "J_fractur", "J_indic",
                          "C_explo1", "C_explo2", "C_flightEnd", "C_flightIntro", "C_flightbrief", "C_tyranIndice",
                          "C_tyranBrief"})
        k[f] = 0.0;
    return k;
}

// What each box holds once the first launch has prepared it: every key.
const std::map<std::string, Keys>& firstLaunch() {
    // Built on the first call and shared afterwards. Tests compare it with whole boxes, so a new
    // key with a default in the game needs its entry here as well.
    static const std::map<std::string, Keys> boxes = {
        {"init", {{"first", 1.0}}},
        {"pref", visited({
                     {"epoch", std::string("manoir")},  {"epochMem", std::string("manoir")},
                     {"varscreen", std::string("interface.p_menu")}, {"ship_pos", std::string("temp")},
                     {"aventure", 0.0},  {"popExploFlag", true},
                     {"master", 1.0},    {"musik", 0.3},      {"ambient", 0.3},  {"voff", 1.0},   {"sound", 1.0},
                     {"go_home", 1.0},   {"go_ave", 1.0},     {"go_carte", 1.0}, {"go_machine", 1.0},
                     {"go_inv", 1.0},    {"go_biblio", 1.0},  {"go_help", 1.0},  {"go_info", 1.0},
                     {"brief", 1.0},     {"upMem", 0.0},      {"brief_dino", 0.0}, {"brief_carte", 0.0},
                     {"carte", 0.0},     {"biblio", 0.0},     {"inven", 0.0},    {"labBrief", 0.0},
                     {"ancetreMem", 0.0}, {"memMarin", 0.0},  {"memRado", 0.0},  {"memTyran", 0.0},
                     {"t_land", 0.0},    {"J_land", 0.0},     {"C_land", 0.0},
                 })},
        {"inv", {{"indicefound", 0.0}, {"allfound", false}, {"trias_indice", 1.0}, {"trias_objet", 2.0},
                 {"jur_indice", 1.0},  {"jur_objet", 4.0},  {"cre_indice", 2.0},   {"cre_objet", 2.0},
                 {"indice_marin", 0.0}, {"indice_rado", 0.0}, {"indice_ptero", 0.0}, {"indice_tyran", 0.0},
                 {"ammonite", 0.0},    {"pierre", 0.0},     {"dent", 0.0},         {"fossile", 0.0},
                 {"plume", 0.0},       {"meteorite", 0.0},  {"ambre", 0.0},        {"oeuf", 0.0},
                 {"med_enquet", 0.0},  {"med_archeo", 0.0}, {"med_explo", 0.0},    {"victory", 0.0}}},
        {"biblio", {{"T_massos", 0.0},  {"T_coelo", 0.0},   {"T_eudi", 0.0},    {"T_place", 0.0},
                    {"T_posto", 0.0},   {"T_mixo", 0.0},    {"T_plesio", 0.0},  {"T_notho", 0.0},
                    {"J_brachio", 0.0}, {"J_ptero", 0.0},   {"J_diplo", 0.0},   {"J_apato", 0.0},
                    {"J_stego", 0.0},   {"J_allo", 0.0},    {"J_archeo", 0.0},  {"J_dryo", 0.0},
                    {"J_oni", 0.0},     {"J_cera", 0.0},    {"C_corytho", 0.0}, {"C_lambeo", 0.0},
                    {"C_para", 0.0},    {"C_penta", 0.0},   {"C_trice", 0.0},   {"C_raptor", 0.0},
                    {"C_anky", 0.0},    {"C_trood", 0.0},   {"C_ptera", 0.0},   {"C_tyran", 0.0}}},
        {"game", {{"countPlesio", 0.0}, {"high_P", 0.0}, {"countFlight", 0.0}, {"high_flight", 0.0},
                  {"countTyran", 0.0}, {"high_tyran", 0.0}, {"initRado", 0.0}, {"initStego", 0.0},
                  {"initPtero", 0.0}, {"initTyran", 0.0}, {"volcanCours", 0.0}}},
    };
    return boxes;
}

// A box as the save folder holds it once the queued saves are written, read
// apart from the launch.
std::map<std::string, Value> onDisk(harness::TestDriver& d, const std::string& box) {
    // Saves are queued, so without this the files could still hold an earlier state.
    d.rt().storage().flush();
    // A second storage on the same folder reads the files themselves, where the launch's own boxes
    // would just give back their values in memory.
    engine::Storage s(d.saveDir());
    return s.open(box)->values();
}

// Keeps the time of writing beside the content, so that a file rewritten with the same bytes still
// counts as changed.
struct FileState {
    std::string bytes;
    fs::file_time_type written;
    bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> saveFolder(harness::TestDriver& d) {
    d.rt().storage().flush();
    // Keyed by file name, so a comparison also fails when a box file is added or removed.
    std::map<std::string, FileState> out;
    for (auto& e : fs::directory_iterator(d.saveDir())) {
        // Skips whatever else lies in the folder. A broken box kept aside as inv.json.bad-... has
        // another extension and is left out too.
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                             fs::last_write_time(e.path())};
    }
    return out;
}

}  // namespace

TEST(FirstLaunch, EveryBoxHoldsExactlyItsDefaultsBeforeTheFilm) {
    harness::TestDriver d(game::boot);
    // Ties the checks to the moment the opening film is still running: the defaults must be in
    // place before the player can do anything.
    ASSERT_EQ(d.scene(), "initialisation");
    ASSERT_TRUE(engine::film::isPlaying());
    for (const auto& [box, keys] : firstLaunch()) {
        SCOPED_TRACE(box);
        // Compares whole maps, so an extra key fails just like a lost one or a wrong value.
        EXPECT_EQ(d.box(box)->values(), keys);
        EXPECT_EQ(onDisk(d, box), keys) << "saved";
    }
    // The key must be absent and not merely false.
    EXPECT_FALSE(d.box("inv")->has("popup_victory"));
    // The game's own handle has to be the very box the storage gives out; with two copies, a
    // change made through one would be lost on the other.
    EXPECT_EQ(game::main::pref, d.box("pref"));
}

TEST(FirstLaunch, SoundStartsFromTheDefaultVolumesWithTheManorBank) {
    harness::TestDriver d(game::boot);
    EXPECT_EQ(engine::audio::reservedChannels(), 10);
    EXPECT_DOUBLE_EQ(engine::audio::getVolume(0), 1);
    // Music and ambience on 1 to 4 at 0.3, voice and the fixed effect channels at 1. 11 and 32
    // stand for the two ends of the free effect channels.
    const std::map<int, double> plan = {{1, 0.3}, {2, 0.3}, {3, 0.3}, {4, 0.3}, {5, 1}, {6, 1},
                                        {7, 1},   {8, 1},   {9, 1},   {10, 1},  {11, 1}, {32, 1}};
    for (auto [channel, volume] : plan) EXPECT_NEAR(engine::audio::getVolume(channel), volume, 1e-6) << channel;
    EXPECT_TRUE(sfx::memsoundManoir);
    EXPECT_FALSE(sfx::memsoundTrias || sfx::memsoundJura || sfx::memsoundCretace);
    EXPECT_TRUE(sfx::sound("paravent"));
    // This sound comes from the interface bank, which is loaded beside the era's bank and not in
    // place of it.
    EXPECT_TRUE(sfx::sound("fastWoosh"));
}

TEST(SecondLaunch, WritesNothingAndKeepsWhatWasSaved) {
    harness::TestDriver d(game::boot);
    gametest::toMenu(d);
    auto pref = d.box("pref");
    // Each value set here differs from its default (master 1, varscreen interface.p_menu, aventure
    // 0, ammonite 0), so a launch that wrote the defaults again would show.
    pref->set("master", 0);
    pref->set("varscreen", "trias.trias_camp");
    pref->set("aventure", 1);
    pref->save();
    auto inv = d.box("inv");
    inv->set("ammonite", 1);
    inv->save();
    // Taken after both boxes are saved, and the helper flushes the queue, so no late write of this
    // launch can be mistaken for one of the next.
    auto before = saveFolder(d);

    d.restart();
    // Includes the writing times: a launch that saved unchanged values would fail here.
    EXPECT_EQ(saveFolder(d), before);
    // The fallback of -1 tells a stored 0 from a lost key, which would otherwise read the same.
    EXPECT_DOUBLE_EQ(d.box("pref")->num("master", -1), 0);
    EXPECT_EQ(d.box("pref")->str("varscreen"), "trias.trias_camp");
    EXPECT_DOUBLE_EQ(d.box("inv")->num("ammonite"), 1);
    // Sound off from the start, and the opening film all the same.
    EXPECT_DOUBLE_EQ(engine::audio::getVolume(0), 0);
    EXPECT_EQ(d.scene(), "initialisation");
    EXPECT_TRUE(engine::film::isPlaying());
    EXPECT_TRUE(d.waitScene("interface.p_menu"));
}

TEST(NewAdventure, ResetsProgressButKeepsTheSoundChoice) {
    harness::TestDriver d(game::boot);
    gametest::toMenu(d);
    auto pref = d.box("pref");
    pref->set("master", 0);
    pref->set("T_explo1", 1);
    pref->save();
    // A second box besides pref, to see that the reset reaches all progress and not just the
    // preferences.
    d.box("biblio")->set("T_massos", 2);
    engine::audio::setVolume(0, 0);
    // From here on the audio log should hold nothing for the master volume.
    size_t m = gametest::mark();

    game::initbox::fire();
    // The default is 1, so a 0 here shows that the choice was carried over the reset and not
    // written anew.
    EXPECT_DOUBLE_EQ(pref->num("master", -1), 0);
    EXPECT_DOUBLE_EQ(pref->num("T_explo1", -1), 0);
    // Read from the files, because a reset held in memory alone would be undone by the next
    // launch.
    EXPECT_EQ(onDisk(d, "biblio").at("T_massos"), Value(0.0));
    EXPECT_DOUBLE_EQ(d.box("init")->num("first"), 1);
    EXPECT_FALSE(gametest::find(m, "master", 0)) << "the live volume is not touched";
    EXPECT_DOUBLE_EQ(engine::audio::getVolume(0), 0);
}

// The init box records that a first launch took place. Losing it must not be taken for a new
// player, since that would reset the other boxes; a box that can't be parsed gets its defaults
// back while the rest stay as they were.
TEST(BrokenSaves, ProgressSurvivesALostInitBoxAndABrokenBoxGetsItsDefaultsBack) {
    harness::TestDriver d(game::boot);
    gametest::toMenu(d);
    d.box("pref")->set("aventure", 1);
    d.box("pref")->save();
    d.box("game")->set("high_P", 3);
    d.box("game")->save();
    d.rt().storage().flush();  // the launch's saves are on the disk before the files are broken
    fs::remove(fs::path(d.saveDir()) / "init.json");
    { std::ofstream(fs::path(d.saveDir()) / "inv.json") << "{ not json"; }

    engine::clearLoggedLines();
    d.restart();
    // The lost box is prepared again, so the next launch is an ordinary one.
    EXPECT_DOUBLE_EQ(d.box("init")->num("first"), 1);
    EXPECT_DOUBLE_EQ(d.box("pref")->num("aventure"), 1) << "progress kept";
    EXPECT_DOUBLE_EQ(d.box("game")->num("high_P"), 3);
    EXPECT_EQ(d.box("inv")->values(), firstLaunch().at("inv"));
    // The repaired box is saved as well, or each launch would meet the same broken file again.
    EXPECT_EQ(onDisk(d, "inv"), firstLaunch().at("inv"));
    EXPECT_TRUE(d.waitScene("interface.p_menu"));
}

// A broken box in a save folder that went read-only: the console says what
// happened (kept where it is, values back for this launch only) and the game
// starts all the same.
TEST(BrokenSaves, AReadOnlyFolderIsToldAsItIs) {
    std::string tmpl = (fs::temp_directory_path() / "dino-ro-XXXXXX").string();
    // mkdtemp replaces the six X in the string's own buffer, so the name has to be read from it
    // after this call.
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    const std::string dir = tmpl;
    engine::Options o;
    // Both launches below use this folder; the second has to find what the first one wrote.
    o.saveDir = dir;
    // The body reports through its returned text and not through test macros: empty for success,
    // "skip:" when the folder can't be made read-only, otherwise what went wrong. The verdict is
    // turned into a test result after the call.
    std::string said = testsupport::inPrivateTmpfs(dir, "1m", [&](const std::function<bool()>& readOnly) -> std::string {
        { harness::TestDriver first(game::boot, o); }  // a first launch writes the boxes
        { std::ofstream(fs::path(dir) / "inv.json") << "{ not json"; }
        // Comes after the first launch and the breaking of the file, since both need to write to
        // the folder.
        if (!readOnly()) return "skip: cannot remount read-only";
        engine::clearLoggedLines();
        harness::TestDriver d(game::boot, o);
        std::string lines;
        // Searching backwards from position 0 matches only at the start, so lines of other parts
        // of the engine stay out of the message.
        for (auto& l : engine::loggedLines())
            if (l.rfind("storage:", 0) == 0 || l.rfind("start-up:", 0) == 0) lines += l + "\n";
        if (lines.find("cannot be kept aside (Read-only file system)") == std::string::npos)
            return "does not say the box stays where it is:\n" + lines;
        // The opposite claim is excluded too: a message about a copy that was not made would send
        // someone looking for a file that is not there.
        if (lines.find("kept as inv.json.bad-") != std::string::npos) return "claims the box was kept aside:\n" + lines;
        if (lines.find("their first values are back for this launch but could not be saved") == std::string::npos)
            return "claims the first values were saved:\n" + lines;
        if (d.box("inv")->values() != firstLaunch().at("inv")) return "the launch does not play on the first values";
        if (!d.waitScene("interface.p_menu")) return "the game does not reach the menu";
        return "";
    });
    // Before the skip, because GTEST_SKIP returns from the test and would leave the folder behind.
    fs::remove_all(dir);
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said;
    EXPECT_EQ(said, "");
}

TEST(StartUp, LoadsTheBankOfTheEraPlayedLast) {
    struct Case {
        const char* epochMem;
        bool manoir, trias, jura, cretace;
        // Null for the row whose era is unknown, where no bank is loaded and the console line is
        // checked instead.
        const char* field;  // a sound of that bank
    };
    // The saved era is text from a file, so the last row gives a value that names no era and looks
    // like a path. It must load no bank, be reported once, and still let the game reach the menu.
    const Case cases[] = {
        {"manoir", true, false, false, false, "paravent"},
        {"trias", false, true, false, false, "T_camps"},
        {"jurassique", false, false, true, false, "J_river"},
        {"cretace", false, false, false, true, "J_tyran"},
        {"../../sfx", false, false, false, false, nullptr},
    };
    harness::TestDriver d(game::boot);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epochMem);
        d.box("pref")->set("epochMem", c.epochMem);
        // The restart reads the saved box, so the era has to be written before it.
        d.box("pref")->save();
        engine::clearLoggedLines();
        d.restart();
        EXPECT_EQ(sfx::memsoundManoir, c.manoir);
        EXPECT_EQ(sfx::memsoundTrias, c.trias);
        EXPECT_EQ(sfx::memsoundJura, c.jura);
        EXPECT_EQ(sfx::memsoundCretace, c.cretace);
        EXPECT_TRUE(sfx::sound("interface"));
        // The bare if followed by else is fine around this macro, which GoogleTest builds so that
        // the else can't attach to an if inside it.
        if (c.field) EXPECT_TRUE(sfx::sound(c.field));
        else {
            int lines = 0;
            // Adds 1 for each line that contains the saved text, so a second report of the same
            // era would fail as surely as none.
            for (auto& l : engine::loggedLines()) lines += l.find(c.epochMem) != std::string::npos;
            EXPECT_EQ(lines, 1) << "one console line names the unknown era";
        }
        EXPECT_TRUE(d.waitScene("interface.p_menu"));
    }
}

// Start-up loads the interface bank; the opening scene plays its film with
// those very sounds and decodes none of them again.
TEST(OpeningFilm, KeepsTheInterfaceBankThatStartUpLoaded) {
    harness::TestDriver d(game::boot);
    const char* fields[] = {"sommaire", "but_blip1", "fastWoosh"};
    std::vector<engine::SoundPtr> before;
    // Keeps the sounds that start-up loaded, to compare them by identity and not by name.
    for (const char* f : fields) before.push_back(sfx::sound(f));
    // Enters the opening scene a second time, so its set-up runs again with the bank already in
    // memory.
    engine::scene::gotoScene("initialisation");
    ASSERT_TRUE(engine::film::isPlaying());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_TRUE(before[i]) << fields[i];
        EXPECT_EQ(sfx::sound(fields[i]), before[i]) << fields[i] << " was loaded again";
    }
}

TEST(OpeningFilm, TheSummaryMenuComes50MsAfterTheFilmEnds) {
    // Two lengths, so that a menu timed from the launch and not from the end of the film could fit
    // one of them at most.
    for (double filmMs : {1000.0, 4321.0}) {
        harness::TestDriver d([filmMs] {
            // Set inside the boot function, because boot starts the film and the length must be
            // known by then.
            engine::film::setTitleCardMs(filmMs);
            game::boot();
        });
        while (engine::film::isPlaying()) d.frames(1);
        double ended = d.rt().clock.now();
        // The film is stepped frame by frame, so its end is seen up to about a frame late.
        EXPECT_NEAR(ended, filmMs, 20);
        // 34 ms after the film is short of the 50 ms, the next 34 make 68 and are past it. The
        // change of screen must fall between the two.
        d.advance(34);
        EXPECT_EQ(d.scene(), "initialisation");
        d.advance(34);
        EXPECT_EQ(d.scene(), "interface.p_menu");
    }
}

TEST(GameScenes, AScreenNotBuiltYetOrAnUnknownPathShowsTheSummaryMenuWithOneLine) {
    harness::TestDriver d(game::boot);
    gametest::toMenu(d);
    // Starts away from the summary menu, so that arriving there is a real change; the end of the
    // loop moves away again for the same reason.
    engine::scene::gotoScene("interface.p_inv");
    // Every listed screen is built now (the labyrinth's seesaw room was the
    // last): unknown paths are what is left to fall back.
    for (const char* path : {"nothing.here", "../../interface.p_menu", ""}) {
        SCOPED_TRACE(path);
        engine::clearLoggedLines();
        engine::scene::gotoScene(path);
        EXPECT_EQ(d.scene(), "interface.p_menu");
        // Stops on a wrong count, since the next check reads the first line.
        ASSERT_EQ(engine::loggedLines().size(), 1u);
        // Looks for the path with its quotes, which makes the check work for the empty path too:
        // there the line must contain "".
        EXPECT_NE(engine::loggedLines()[0].find("\"" + std::string(path) + "\""), std::string::npos);
        engine::scene::gotoScene("interface.p_machine");
    }
    EXPECT_TRUE(game::scenes::isKnown("trias.trias_camp"));
    EXPECT_TRUE(game::scenes::isKnown("fiches.fiche_tyrano"));
    EXPECT_FALSE(game::scenes::isKnown("nothing.here"));
    EXPECT_EQ(game::common::eras::eraMap("jurassique"), "jurassique.carte_jurassique");
    EXPECT_EQ(game::common::eras::eraLibrary("cretace"), "interface.bibliotheque_cre");
    // The manor has no map of its own, and the lookup says so with an empty result. Names must
    // match exactly: "trias " with its trailing space finds no library.
    EXPECT_FALSE(game::common::eras::eraMap("manoir"));
    EXPECT_FALSE(game::common::eras::eraLibrary("trias "));
}

TEST(GameScenes, AWrapperKeepsItsRootGroupEmptyAndBuildsAnewEachTime) {
    harness::TestDriver d(game::boot);
    gametest::toMenu(d);
    // The menu comes twice in a row to cover going to the screen that is already shown.
    for (const char* path : {"interface.p_inv", "interface.p_machine", "interface.p_menu", "interface.p_menu"}) {
        engine::scene::gotoScene(path);
        EXPECT_EQ(d.scene(), path);
        auto view = d.rt().scenes.view();
        // Stops here on another count, because the first child is fetched next; child numbers
        // start at 1.
        ASSERT_EQ(view->numChildren(), 1);
        auto root = std::dynamic_pointer_cast<engine::Group>(view->child(1));
        ASSERT_TRUE(root);
        // What a screen shows is not put in this group, so code that looks for it must search the
        // stage and not the scene's own view.
        EXPECT_EQ(root->numChildren(), 0);
    }
}

TEST(DisplayConfig, ChosenByDevice) {
    struct Case {
        const char* model;
        int pixelWidth, pixelHeight;
        engine::ScaleMode mode;
        // Empty when the device has no threshold at all, in which case the larger pictures are not
        // used at any size.
        std::optional<double> at2From;
        bool at2;  // the "@2" pictures at this size
    };
    using engine::ScaleMode;
    // Names beginning with "iPad", in that exact case, get the stretched mode and a threshold of
    // 0.5; "ipad" and "iPa" fall to the general case with 0.4. The two iPhone rows share a width
    // of 640 and differ in height: 1136 gets no threshold, 960 gets 0.4.
    const Case cases[] = {
        {"iPad", 768, 1024, ScaleMode::ZoomStretch, 0.5, true},
        {"iPad4,1", 1536, 2048, ScaleMode::ZoomStretch, 0.5, true},
        {"iPad mini", 600, 800, ScaleMode::ZoomStretch, 0.5, false},
        {"iPhone", 640, 1136, ScaleMode::ZoomEven, std::nullopt, false},
        {"iPhone", 640, 960, ScaleMode::ZoomEven, 0.4, true},
        {"Android", 480, 800, ScaleMode::ZoomEven, 0.4, false},
        {"ipad", 768, 1024, ScaleMode::ZoomEven, 0.4, true},
        {"iPa", 768, 1024, ScaleMode::ZoomEven, 0.4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pixelHeight));
        const engine::Options o = gametest::onDevice(c.model, c.pixelWidth, c.pixelHeight);
        // The device is passed in with the options because the configuration is chosen during the
        // launch; each row therefore needs a driver of its own.
        harness::TestDriver d(game::boot, o);
        const auto& cfg = d.rt().device.config;
        EXPECT_EQ(cfg.scaleMode, c.mode);
        EXPECT_EQ(cfg.at2FromScale, c.at2From);
        // Follows from threshold and screen size together: the iPad mini row has the same 0.5 as
        // the other iPads but too few pixels to reach it.
        EXPECT_EQ(d.rt().device.useAt2(), c.at2);
    }
}
