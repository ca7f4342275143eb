// The labyrinth's rooms as the tests enter them: a Jurassic launch at the
// summary menu, the rooms entered the way a screen is left, and looks at the
// radar and the rooms' objects on the stage.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/jurassique/radar.hpp"
#include "game/jurassique/radar_rules.hpp"
#include "era_screens.hpp"

namespace gametest::labyrinth {

namespace sfx = game::interface::sfx;
namespace rules = game::jurassique::radar_rules;
namespace lab_frame = game::jurassique::lab_frame;
namespace radar = game::jurassique::radar;
namespace da = game::dispose_all;
using gametest::plays;
using rules::Room;



// Scene paths in the form that enter hands to gotoScene; visits compares them as whole strings.
constexpr const char* entrance = "jurassique.lab_entre";
constexpr const char* deadEnd = "jurassique.lab_deadB";
constexpr const char* doorRoom = "jurassique.lab_dent";
constexpr const char* crossroads = "jurassique.lab_carefour";
constexpr const char* rockPile = "jurassique.lab_empil";
constexpr const char* meteorRoom = "jurassique.lab_fractur";
constexpr const char* thirdCentre = "jurassique.lab_careB";
constexpr const char* ceratoRoom = "jurassique.lab_dead_allo";
constexpr const char* seesawRoom = "jurassique.lab_balanc";
constexpr const char* exitFilm = "jurassique.labEnd_vid";
constexpr const char* raftFinding = "jurassique.jur_findrado";

constexpr const char* footsteps = "audio/jura/sfx/footsteps.mp3";
constexpr const char* quickSteps = "audio/jura/sfx/footsteps_quick.mp3";
constexpr const char* othni = "audio/jura/sfx/othni.mp3";
constexpr const char* robot6 = "audio/interface/sfx/robot_6.mp3";
constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* labMusic = "audio/jura/lab_explo.mp3";
constexpr const char* entranceLine = "audio/voix_off/jurassique/lab_entre_1.mp3";
constexpr const char* lostLine = "audio/voix_off/jurassique/lab_perdu.mp3";
constexpr const char* careBLine = "audio/voix_off/jurassique/lab_careb.mp3";
constexpr const char* deadEndLine = "audio/voix_off/jurassique/lab_bloque.mp3";
constexpr const char* doorLine = "audio/voix_off/jurassique/lab_porte.mp3";
constexpr const char* rockPileLine = "audio/voix_off/jurassique/lab_caillou.mp3";
constexpr const char* meteoritePicture = "images/jurassique/p18_meteorite.png";

inline std::shared_ptr<engine::Box> box(const char* name) { return engine::Box::open(name); }

// The game, with the raft finding and the inventory as stand-ins.
inline void bootLabyrinth() { gametest::bootWithStandIns({raftFinding, "interface.p_inv"})(); }

// Each test gets its own driver, booted in the constructor; SetUp then brings that game to the
// menu with the Jurassic's preferences written. A test goes on from there with enter, which
// restarts the time that at counts from.
struct Labyrinth : ::testing::Test {
    harness::TestDriver d;
    // Clock reading in milliseconds at the last enter. It stays 0 until the first one, so before
    // that at would count from the clock's zero.
    double entered = 0;
    explicit Labyrinth(engine::Options o = {}) : d(bootLabyrinth, o) {}

    void SetUp() override { toTheJurassic(); }
    // The menu comes first and the preferences are written over whatever it left in the box. A
    // test that needs another labBrief than 2 can call this again with its own value.
    void toTheJurassic(double labBrief = 2) {
        gametest::toMenu(d);
        auto pref = box("pref");
        pref->set("epoch", "jurassique");
        pref->set("epochMem", "jurassique");
        pref->set("upMem", 1);
        pref->set("labBrief", labBrief);
        pref->save();
        sfx::switchToBank(sfx::Bank::Jura);
    }
    // The way a screen is left: the tear-down, then the next screen.
    void enter(const char* path) {
        da::distroy();
        engine::scene::gotoScene(path);
        // Read before the frame below runs, so that frame already counts towards the times given
        // to at.
        entered = engine::clock().now();
        d.frames(1);
    }
    // Times are counted from the entry, not from the previous call. With the room entered at 2000
    // and the clock at 2500, at(1900) advances 1400 ms, to 3900. A time already past does nothing,
    // so calls must go in rising order.
    void at(double ms) {
        double left = entered + ms - engine::clock().now();
        if (left > 0) d.advance(left);
    }
    // Starts from the shared state and writes it back whole, so rooms not listed keep their flags.
    // Nothing reaches the game before toShared.
    static void setFlags(std::initializer_list<std::pair<Room, int>> flags) {
        auto s = rules::State::fromShared();
        for (auto [r, v] : flags) s.setFlag(r, v);
        s.toShared();
    }
    static int flag(Room r) { return rules::State::fromShared().flag(r); }

    // The front-most object of that name on screen, or null.
    static engine::ObjPtr shownNamed(const std::string& name) {
        // The walk goes from back to front and each match replaces the one before, so the last one
        // kept is the front-most. With no match it stays null.
        engine::ObjPtr found;
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.name == name && harness::onScreen(o)) found = o.shared_from_this();
        });
        return found;
    }
    // Every object of that name still on the display, shown or not, back to front.
    static std::vector<engine::ObjPtr> allNamed(const std::string& name) {
        std::vector<engine::ObjPtr> out;
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            // Hidden objects count here, unlike in shownNamed, which lets a test tell an object
            // that is merely unseen from one that was removed.
            if (o.name == name && !o.isRemoved()) out.push_back(o.shared_from_this());
        });
        return out;
    }
    void tapOn(const engine::ObjPtr& o) {
        // On null this records a failure and leaves tapOn only; the calling test runs on.
        ASSERT_TRUE(o);
        // The tap goes to the middle of the drawn bounds, not to x and y, which need not be the
        // centre: bounds from 100 to 300 give 200.
        auto b = o->contentBounds();
        d.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // The side indexes the radar's arrow names unchecked, so pass left, right or centre. An arrow
    // not on screen fails the test through tapOn.
    void tapArrow(int side) { tapOn(shownNamed(radar::names::arrows[side])); }
    static engine::ObjPtr marker() { return shownNamed(radar::names::marker); }
    static engine::ObjPtr map() { return shownNamed(radar::names::map); }
    // Counts repeated entries too, so a test can tell a second opening of a room from the first.
    int visits(const std::string& path) {
        const auto& h = d.rt().scenes.history();
        return static_cast<int>(std::count(h.begin(), h.end(), path));
    }
};

// Indices into radar::names::arrows, for tapArrow; their values must follow that table's order.
inline constexpr int left = 0, right = 1, centre = 2;

inline void expectAt(const engine::ObjPtr& o, float x, float y) {
    // Stops here on null, before the position is read. The margin of 0.01 below absorbs float
    // rounding: 100.005 passes for 100, 100.02 does not.
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->x, x, 0.01);
    EXPECT_NEAR(o->y, y, 0.01);
}


}  // namespace gametest::labyrinth
