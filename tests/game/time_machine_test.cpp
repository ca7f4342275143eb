// The time machine, played as a child would: the first visit's briefing and
// power-up, the era panel, the jump rules, the all-clues jump, and one scene
// change for every jump.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/clock.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "game/palette_iphone.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"

namespace {

constexpr float noteButtonX = 1650, noteButtonY = 200;
constexpr float noteSheetX = 1007, noteSheetY = 768;
constexpr float leverX = 800, leverY = 1150;
constexpr float jumpX = 1025, jumpY = 782;
using gametest::Spot;
Spot labelOf(std::string_view era) {
    if (era == "trias") return {456, 510};
    if (era == "jurassique") return {1027, 454};
    return {1553, 503};
}
const std::string voice = "audio/voix_off/";

class Machine : public ::testing::Test {
protected:
    harness::TestDriver d{game::boot};

    void SetUp() override {
        gametest::toMenu(d);
        for (auto* s : {"trias.trias_Tlanding", "jurassique.jur_landing", "cretace.cre_landing",
                        "cretace.cre_accident_cut"})
            gametest::standIn(s);
    }

    void enter(std::initializer_list<std::pair<const char*, engine::Value>> pref,
               std::initializer_list<std::pair<const char*, engine::Value>> inv = {}) {
        auto p = d.box("pref");
        p->set("go_machine", 0.0);
        p->set("go_ave", 1.0);
        for (auto& [k, v] : pref) p->set(k, v);
        p->save();
        for (auto& [k, v] : inv) d.box("inv")->set(k, v);
        d.box("inv")->save();
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_machine");
        entered = engine::systemTimer();
        ASSERT_EQ(d.scene(), "interface.p_machine");
    }
    double entered = 0;

    // The first visit up to the armed jump button: the note, the lever, the power-up.
    void powerUp() {
        enter({{"brief", 1.0}, {"epoch", std::string("manoir")}, {"epochMem", std::string("manoir")}});
        d.advance(12500);
        d.tap(noteButtonX, noteButtonY);
        d.advance(1200);
        d.tap(noteSheetX, noteSheetY);
        d.advance(7700);
        d.tap(leverX, leverY);
        d.advance(5500);
    }

    void tapLabel(std::string_view era) {
        auto s = labelOf(era);
        d.tap(s.x, s.y);
        d.advance(100);
    }

    // Taps the jump button and returns the moment of the tap.
    double tapJump() {
        d.tap(jumpX, jumpY);
        return engine::systemTimer();
    }
    void until(double mark, double ms) {
        double left = mark + ms - engine::systemTimer();
        if (left > 0) d.advance(left);
    }
};

}  // namespace

// Where a jump leads and what it writes, for every kind of visit.
TEST_F(Machine, JumpRules) {
    struct Case {
        const char* what;
        bool firstVisit;
        const char* epoch;     // at entry (later visits)
        const char* epochMem;  // at entry (later visits)
        const char* label;     // tapped before the jump button; null: none
        double victory;
        bool allfound;
        std::optional<int> invMem;
        bool tapJump;
        const char* opens;     // 10 s later; null: the machine stays
        const char* shipPos;   // "temp": not written
        const char* epochAfter;
    };
    const Case cases[] = {
        {"first trip, no label", true, "", "", nullptr, 0, false, {}, true, "trias.trias_Tlanding", "temp", "trias"},
        {"first trip, Jurassic", true, "", "", "jurassique", 0, false, {}, true, "jurassique.jur_landing", "jur_camps",
         "jurassique"},
        {"first trip, Cretaceous", true, "", "", "cretace", 0, false, {}, true, "cretace.cre_landing", "cre_camps",
         "cretace"},
        {"first trip, Triassic tapped", true, "", "", "trias", 0, false, {}, true, "trias.trias_Tlanding",
         "trias_camps", "trias"},
        {"Triassic again", false, "trias", "trias", "trias", 0, false, {}, true, nullptr, "trias_camps", "trias"},
        {"Triassic to Jurassic", false, "trias", "trias", "jurassique", 0, false, {}, true, "jurassique.jur_landing",
         "jur_camps", "jurassique"},
        {"no label, epoch differs", false, "jurassique", "trias", nullptr, 0, false, {}, true,
         "jurassique.jur_landing", "temp", "jurassique"},
        {"no label, epoch is the last landing", false, "trias", "trias", nullptr, 0, false, {}, true, nullptr, "temp",
         "trias"},
        {"Cretaceous to Triassic", false, "cretace", "jurassique", "trias", 0, false, {}, true,
         "trias.trias_Tlanding", "trias_camps", "trias"},
        {"won, no label", false, "manoir", "cretace", nullptr, 1, false, {}, true, "trias.trias_Tlanding", "temp",
         "trias"},
        {"no era named, no victory (a damaged box)", false, "manoir", "jurassique", nullptr, 0, false, {}, true,
         "trias.trias_Tlanding", "temp", "trias"},
        {"won, last landing tapped", false, "manoir", "cretace", "cretace", 1, false, {}, true, nullptr, "cre_camps",
         "cretace"},
        {"all clues", false, "cretace", "cretace", nullptr, 0, true, 1, false, "cretace.cre_accident_cut", "temp",
         "cretace"},
        {"all clues, jump tapped too", false, "trias", "cretace", "jurassique", 0, true, 1, true,
         "cretace.cre_accident_cut", "temp", "trias"},
        {"all clues shown, not sent by the inventory", false, "cretace", "trias", nullptr, 0, true, 0, false, nullptr,
         "temp", "cretace"},
        {"sent by the inventory, clues missing", false, "cretace", "trias", nullptr, 0, false, 1, false, nullptr,
         "temp", "cretace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.box("pref")->set("ship_pos", std::string("temp"));
        d.box("inv")->set("allfound", c.allfound);
        d.box("inv")->set("victory", c.victory);
        game::dispose_all::invMem = c.invMem;
        game::dispose_all::videoMem = 1;
        if (c.firstVisit) {
            powerUp();
        } else {
            enter({{"brief", 0.0}, {"epoch", std::string(c.epoch)}, {"epochMem", std::string(c.epochMem)}});
            d.advance(300);
        }
        const size_t before = gametest::sceneChanges();
        // The all-clues jump starts with the build; the others with the tap.
        const bool allClues = c.allfound && c.invMem == 1;
        const double start = allClues ? entered : engine::systemTimer();
        if (c.label) tapLabel(c.label);
        if (c.tapJump) tapJump();
        until(start, 9900);
        EXPECT_EQ(d.scene(), "interface.p_machine");
        until(start, 10300);
        if (c.opens) {
            EXPECT_EQ(d.scene(), c.opens);
            EXPECT_EQ(gametest::sceneChanges(), before + 1);
        } else {
            EXPECT_EQ(d.scene(), "interface.p_machine");
            EXPECT_EQ(gametest::sceneChanges(), before);
        }
        auto pref = d.box("pref");
        EXPECT_EQ(pref->str("ship_pos"), c.shipPos);
        EXPECT_EQ(pref->str("epoch"), c.epochAfter);
        // The jump button takes the tap unless the machine is already jumping by itself.
        const bool tapTaken = c.tapJump && !allClues;
        EXPECT_EQ(pref->num("go_machine"), tapTaken ? 1 : 0);
        EXPECT_EQ(pref->num("go_ave"), tapTaken ? 0 : 1);
        if (c.opens) {
            EXPECT_EQ(game::dispose_all::invMem, 0);
        }
    }
}

// A jump takes no second tap: exactly one scene change follows, 10 s after the first.
TEST_F(Machine, OneSceneChangeForEveryJump) {
    enter({{"brief", 0.0}, {"epoch", std::string("trias")}, {"epochMem", std::string("jurassique")}});
    d.advance(300);
    const size_t before = gametest::sceneChanges();
    const double start = tapJump();
    d.advance(200);
    d.tap(jumpX, jumpY);
    tapLabel("cretace");
    d.tap(jumpX, jumpY);
    until(start, 12000);
    EXPECT_EQ(gametest::sceneChanges(), before + 1);
    EXPECT_EQ(d.scene(), "trias.trias_Tlanding");
    EXPECT_EQ(d.box("pref")->str("epoch"), "trias");
    EXPECT_EQ(d.box("pref")->str("ship_pos"), "temp");
}

// The sounds of a jump: the hum on a music channel, every other channel faded, one of two lines.
TEST_F(Machine, JumpSounds) {
    enter({{"brief", 0.0}, {"epoch", std::string("jurassique")}, {"epochMem", std::string("trias")}});
    d.advance(300);
    const size_t from = gametest::mark();
    const double start = tapJump();
    d.frames(1);
    for (int c = 1; c <= 4; ++c) {
        auto f = gametest::find(from, "fadeOut", c);
        ASSERT_TRUE(f) << c;
        EXPECT_EQ(f->ms, 2500);
    }
    ASSERT_TRUE(gametest::find(from, "fadeOut", 5));
    EXPECT_EQ(gametest::find(from, "fadeOut", 5)->ms, 50);
    EXPECT_TRUE(d.played("audio/interface/sfx/timeJump.mp3", 1) || d.played("audio/interface/sfx/timeJump.mp3", 2));
    until(start, 40);
    EXPECT_FALSE(d.played(voice + "generique/gen_avant.mp3") || d.played(voice + "generique/gen_go.mp3"));
    until(start, 120);
    EXPECT_NE(d.played(voice + "generique/gen_avant.mp3", 5), d.played(voice + "generique/gen_go.mp3", 5));
}

// The first trip says its own line, not the jump line.
TEST_F(Machine, FirstTripSaysItsOwnLine) {
    powerUp();
    const double start = tapJump();
    until(start, 150);
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief5.mp3", 5));
    EXPECT_FALSE(d.played(voice + "generique/gen_avant.mp3"));
    EXPECT_FALSE(d.played(voice + "generique/gen_go.mp3"));
}

// The first visit's briefing: lines, the note, the lever once, the power-up and the jump armed at 5.3 s.
TEST_F(Machine, FirstVisitBriefingAndPowerUp) {
    enter({{"brief", 1.0}, {"epoch", std::string("manoir")}, {"epochMem", std::string("manoir")}});
    EXPECT_FALSE(gametest::named("txt_trias")->alpha > 0);
    d.frames(2);
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief1.mp3", 5));
    EXPECT_TRUE(d.played("audio/interface/sfx/but_dong4.mp3"));
    d.advance(3100);
    EXPECT_TRUE(d.played(voice + "manoir/rob_machinebrief.mp3", 5));
    d.advance(7800);  // 10.9 s: the note button is still hidden
    EXPECT_FALSE(d.isShown("images/trias/p4_but_note.png"));
    d.advance(1000);  // 11.9 s
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief2.mp3", 5));
    EXPECT_TRUE(d.isShown("images/trias/p4_but_note.png"));
    EXPECT_FLOAT_EQ(gametest::named("but_note")->x, noteButtonX);

    d.tap(noteButtonX, noteButtonY);
    d.advance(1100);
    EXPECT_TRUE(d.isShown("images/trias/p4_note.png"));
    EXPECT_FALSE(d.isShown("images/trias/p4_but_note.png"));
    d.tap(noteSheetX, noteSheetY);
    d.frames(1);
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief3.mp3", 5));
    d.advance(6800);
    d.tap(leverX, leverY);  // the lever is not there yet
    d.frames(1);
    EXPECT_EQ(d.box("pref")->num("brief"), 1);
    d.advance(800);

    const size_t from = gametest::mark();
    d.tap(leverX, leverY);
    const double lever = engine::systemTimer();
    EXPECT_EQ(d.box("pref")->num("brief"), 0);
    EXPECT_EQ(d.box("pref")->str("epoch"), "trias");
    d.frames(1);
    EXPECT_TRUE(d.played("audio/interface/sfx/power.mp3"));
    EXPECT_TRUE(gametest::find(from, "play", 1) || gametest::find(from, "play", 2));  // the machine's music
    d.tap(leverX, leverY);  // once only
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, "audio/interface/sfx/power.mp3"), 1);
    until(lever, 3100);
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief4b.mp3", 5));
    until(lever, 5200);
    const size_t scenes = gametest::sceneChanges();
    d.tap(jumpX, jumpY);  // not armed yet
    until(lever, 5400);
    EXPECT_EQ(d.box("pref")->num("go_ave"), 1);
    d.tap(jumpX, jumpY);
    EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
    until(lever, 16000);
    EXPECT_EQ(gametest::sceneChanges(), scenes + 1);
    EXPECT_EQ(d.scene(), "trias.trias_Tlanding");
}

// A quick child: the note button tapped twice, the sheet tapped while it is still opening. The sheet
// closes for good (it does not come back over the cockpit), and the note opens once.
TEST_F(Machine, NoteSheetClosedWhileOpeningStaysClosed) {
    enter({{"brief", 1.0}, {"epoch", std::string("manoir")}, {"epochMem", std::string("manoir")}});
    d.advance(12500);
    d.tap(noteButtonX, noteButtonY);
    d.tap(noteButtonX, noteButtonY);
    d.advance(300);
    EXPECT_EQ(gametest::plays(0, "audio/interface/sfx/paper.mp3"), 1);
    d.tap(noteSheetX, noteSheetY);
    d.advance(2000);
    EXPECT_FALSE(d.isShown("images/trias/p4_note.png"));
    EXPECT_TRUE(d.played(voice + "manoir/machine_brief3.mp3", 5));
    d.advance(6000);  // the lever comes, and the power-up shows the panel in the clear
    d.tap(leverX, leverY);
    d.advance(5500);
    EXPECT_FALSE(d.isShown("images/trias/p4_note.png"));
    EXPECT_TRUE(d.isShown("images/trias/p4_txt_trias.png"));
}

// A later visit: the panel at once on the era of `epoch`, the machine's music, no note, no lever.
TEST_F(Machine, LaterVisitShowsThePanelAtOnce) {
    enter({{"brief", 0.0}, {"epoch", std::string("jurassique")}, {"epochMem", std::string("jurassique")},
           {"varscreen", std::string("trias.p_volcan")}});
    d.frames(2);
    EXPECT_TRUE(d.isShown("images/machine/fond_volcan.jpg"));
    EXPECT_TRUE(d.played("audio/interface/machine.mp3"));
    EXPECT_FLOAT_EQ(gametest::named("txt_jurassique")->alpha, 1);
    EXPECT_FLOAT_EQ(gametest::named("txt_trias")->alpha, 0.5f);
    EXPECT_FLOAT_EQ(gametest::named("highlight_centr")->alpha, 0.7f);
    EXPECT_FLOAT_EQ(gametest::named("highlight_lat")->alpha, 0);
    EXPECT_FLOAT_EQ(gametest::named("fond_interface")->y, 568);
    d.advance(14000);
    EXPECT_FALSE(d.isShown("images/trias/p4_but_note.png"));
    EXPECT_FALSE(d.played(voice + "manoir/machine_brief1.mp3"));
    d.tap(noteButtonX, noteButtonY);
    d.tap(leverX, leverY);
    d.frames(2);
    EXPECT_FALSE(d.isShown("images/trias/p4_note.png"));
    EXPECT_FALSE(d.played("audio/interface/sfx/power.mp3"));

    // A label tap moves the presentation and saves nothing.
    tapLabel("cretace");
    d.advance(1600);
    EXPECT_FLOAT_EQ(gametest::named("txt_cretace")->alpha, 1);
    EXPECT_FLOAT_EQ(gametest::named("highlight_right")->alpha, 1);
    EXPECT_FLOAT_EQ(gametest::named("highlight_centr")->alpha, 0);
    EXPECT_EQ(d.box("pref")->str("epoch"), "jurassique");
}

// The window view follows `epoch`, and some resume points show their own place.
TEST_F(Machine, WindowView) {
    struct Case {
        const char* epoch;
        const char* varscreen;
        const char* view;
    };
    const Case cases[] = {
        {"manoir", "interface.manoir", "p4_fond_manor.jpg"},
        {"trias", "trias.trias_camp", "p4_fond_trias.jpg"},
        {"jurassique", "jurassique.jur_camps", "p4_fond_jura.jpg"},
        {"cretace", "cretace.cre_camps", "p4_fond_cretace.jpg"},
        {"cretace", "cretace.cre_tyran_indice", "fond_tyran.jpg"},
        {"cretace", "cretace.cre_tyranBrief", "fond_tyran.jpg"},
        {"cretace", "cretace.cre_accident_landing", "fond_arma.jpg"},
        {"trias", "trias.p_volcan", "fond_volcan.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.varscreen);
        enter({{"brief", 0.0}, {"epoch", std::string(c.epoch)}, {"varscreen", std::string(c.varscreen)}});
        d.frames(1);
        EXPECT_TRUE(d.isShown(std::string("images/machine/") + c.view));
        EXPECT_EQ(d.box("pref")->str("varscreen"), c.varscreen);
    }
}

// The robot and, on era visits, the adventure toolbar stay in front of the cockpit.
TEST_F(Machine, RobotAndToolbarInFront) {
    auto indexOf = [](const engine::DisplayObject* o) { return engine::stage()->indexOf(o); };
    enter({{"brief", 0.0}, {"epoch", std::string("trias")}, {"epochMem", std::string("trias")}});
    auto cockpit = gametest::named("machine");
    ASSERT_TRUE(cockpit && game::palette_iphone::menuGroup);
    EXPECT_GT(indexOf(game::palette_iphone::menuGroup.get()), indexOf(cockpit.get()));
    EXPECT_LT(indexOf(cockpit.get()), engine::stage()->numChildren() - 1);

    game::palette_iphone::menuGroup.reset();
    enter({{"brief", 1.0}, {"epoch", std::string("manoir")}, {"epochMem", std::string("manoir")}});
    cockpit = gametest::named("machine");
    EXPECT_FALSE(game::palette_iphone::menuGroup);  // no toolbar before the first trip
    EXPECT_LT(indexOf(cockpit.get()), engine::stage()->numChildren());
    EXPECT_NE(engine::stage()->child(engine::stage()->numChildren()).get(), cockpit.get());
}
