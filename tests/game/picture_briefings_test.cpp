// The briefings whose level pictures take the choice themselves, the
// allosaurus fight's and the tyrannosaur race's side by side: what the
// briefing writes, its pictures popping in with their dongs, and a picture
// that chooses from the start of its pop-in, once; and every briefing's
// level row in sight above the closed toolbar on a tall phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/display.hpp"
#include "game/common/briefing.hpp"
#include "game/common/fit.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/palette_iphone.hpp"
#include "era_screens.hpp"
#include "screen_probe.hpp"

namespace {

namespace sfx = game::interface::sfx;
namespace dispose_all = game::dispose_all;
using gametest::openings;
using gametest::plays;

using gametest::Spot;

struct PictureBriefing {
    const char* name;
    const char* epoch;
    sfx::Bank bank;
    const char* path;
    const char* game;
    const char* visitedKey;
    const char* replayKey;
    const char* eventPrefix;         // the level's number follows
    std::array<double, 3> inMs;      // when each picture begins to pop in
    bool clicks;                     // `but_blip1` on the click channel
};

const std::array<PictureBriefing, 2> briefings{{
    {"fight", "jurassique", sfx::Bank::Jura, "jurassique.jur_stegBrief", "jurassique.jur_steg2", "J_stegBrief",
     "initStego", "Stegosaure level ", {200, 500, 800}, false},
    {"race", "cretace", sfx::Bank::Cretace, "cretace.cre_tyranBrief", "cretace.cre_tyran", "C_tyranBrief",
     "initTyran", "jeu tyrannosaure  level ", {0, 500, 800}, true},
}};

constexpr Spot picture[] = {{721, 1100}, {1021, 1100}, {1325, 1100}};

// The games stand in, so that a test sees which one a choice asks for.
struct PictureBriefings : gametest::EraScreen {
    PictureBriefings() : EraScreen({"jurassique.jur_steg2", "cretace.cre_tyran"}, {}) {}
    void SetUp() override { gametest::toMenu(d); }
    void brief(const PictureBriefing& b) {
        toEra(b.epoch, b.bank);
        enter(b.path);
    }
};

}  // namespace

TEST_F(PictureBriefings, EntryWritesTheResumePointAndRaisesTheIconOnlyFromZero) {
    for (const auto& b : briefings) {
        for (double before : {0.0, 1.0, 2.0}) {
            SCOPED_TRACE(std::string(b.name) + " " + std::to_string(before));
            d.box("game")->set(b.replayKey, before);
            d.box("pref")->set(b.visitedKey, 0);
            brief(b);
            EXPECT_EQ(d.box("game")->num(b.replayKey, -1), before == 0 ? 1 : before);
            EXPECT_EQ(d.box("pref")->str("varscreen", ""), b.path);
            EXPECT_EQ(d.box("pref")->num(b.visitedKey, 0), 1);
        }
    }
}

// The pictures pop in one after the other, each with its dong at 200, 500
// and 800 ms.
TEST_F(PictureBriefings, ThePicturesPopInWithTheirDongs) {
    for (const auto& b : briefings) {
        SCOPED_TRACE(b.name);
        brief(b);
        size_t m = gametest::mark();
        d.advance(1400);
        auto log = gametest::since(m);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const std::string dong = "audio/interface/sfx/but_dong" + std::to_string(n) + ".mp3";
            auto e = std::find_if(log.begin(), log.end(), [&](auto& e) { return e.op == "play" && e.file == dong; });
            ASSERT_NE(e, log.end());
            EXPECT_NEAR(e->time - entered, n == 1 ? 200 : n == 2 ? 500 : 800, 20);
            auto button = gametest::image("palette/p1_diff" + std::to_string(n) + ".png");
            ASSERT_TRUE(button);
            EXPECT_FLOAT_EQ(button->alpha, 1);
            EXPECT_FLOAT_EQ(button->xScale, 1);
        }
    }
}

// A picture takes a tap once it has begun to pop in, not before; a choice
// acts once, however quickly the picture is tapped again.
TEST_F(PictureBriefings, APictureChoosesOnceItShows) {
    struct Case {
        double fromPopIn;  // the tap's time from the start of the picture's pop-in
        bool chooses;
    };
    const Case cases[] = {{-100, false}, {60, true}, {1500, true}};
    for (const auto& b : briefings) {
        for (int level = 1; level <= 3; ++level) {
            for (const auto& c : cases) {
                const double tapAt = b.inMs[static_cast<size_t>(level - 1)] + c.fromPopIn;
                if (tapAt < 0) continue;
                SCOPED_TRACE(std::string(b.name) + " level " + std::to_string(level) + " at " + std::to_string(tapAt));
                dispose_all::level.reset();
                const int before = openings(b.game);
                const size_t events = d.events().size();
                brief(b);
                at(tapAt);
                size_t m = gametest::mark();
                const Spot p = picture[level - 1];
                d.tap(p.x, p.y);
                d.tap(p.x, p.y);  // again, quickly
                d.frames(2);
                EXPECT_EQ(openings(b.game) - before, c.chooses ? 1 : 0);
                EXPECT_EQ(d.events().size() - events, c.chooses ? 1u : 0u);
                if (c.chooses) {
                    EXPECT_EQ(dispose_all::level, level);
                    EXPECT_EQ(d.events().back(), b.eventPrefix + std::to_string(level));
                    EXPECT_EQ(plays(m, "audio/interface/sfx/but_blip1.mp3", 7), b.clicks ? 1 : 0);
                    EXPECT_EQ(d.scene(), b.game);
                } else {
                    EXPECT_FALSE(dispose_all::level.has_value());
                    EXPECT_EQ(d.scene(), b.path);
                }
            }
        }
    }
}

// On a tall phone the panel hangs lower by a third of the top offset; every
// briefing's level pictures and names still stand clear of the closed
// toolbar, in sight, and a tap where a picture shows chooses it.
namespace {

struct ChosenThere {
    const char* name;
    const char* epoch;
    sfx::Bank bank;
    const char* path;
    const char* game;
    const char* labels;  // the names row, or null
};

const ChosenThere everyBriefing[] = {
    {"fight", "jurassique", sfx::Bank::Jura, "jurassique.jur_stegBrief", "jurassique.jur_steg2", nullptr},
    {"race", "cretace", sfx::Bank::Cretace, "cretace.cre_tyranBrief", "cretace.cre_tyran", nullptr},
    {"raft", "jurassique", sfx::Bank::Jura, "jurassique.jur_radobrief", "jurassique.jeu_radeau",
     "Facile                   Moyen                  Difficile"},
    {"flight", "cretace", sfx::Bank::Cretace, "cretace.cre_flightBrief", "cretace.jeu_flight",
     "Facile                    Moyen                  Difficile"},
};

engine::Options onATallPhone() {
    engine::Options o;
    o.pixelWidth = 1125;
    o.pixelHeight = 2436;
    return o;
}

struct BriefingsOnATallPhone : gametest::EraScreen {
    BriefingsOnATallPhone()
        : EraScreen({"jurassique.jur_steg2", "cretace.cre_tyran", "jurassique.jeu_radeau", "cretace.jeu_flight"},
                    onATallPhone()) {}
    void SetUp() override { gametest::toMenu(d); }
};

}  // namespace

TEST_F(BriefingsOnATallPhone, TheLevelRowStandsClearOfTheClosedToolbar) {
    const float clear = game::palette_iphone::closedTop();
    ASSERT_LT(clear, game::common::fit::bottomEdge());
    for (const auto& b : everyBriefing) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(std::string(b.name) + " level " + std::to_string(level));
            dispose_all::level.reset();
            toEra(b.epoch, b.bank);
            enter(b.path);
            d.advance(2500);
            const float top = game::common::fit::topOffset();
            auto levelAt = gametest::named(game::common::briefing::levelNames[level - 1]);
            ASSERT_TRUE(levelAt);
            auto shown = levelAt->contentBounds();
            EXPECT_LE(shown.yMax, clear);
            EXPECT_GE(shown.yMin, top);
            if (b.labels) {
                auto names = gametest::text(b.labels);
                ASSERT_TRUE(names);
                EXPECT_LE(names->contentBounds().yMax, clear);
            }
            d.tap((shown.xMin + shown.xMax) / 2, (shown.yMin + shown.yMax) / 2);
            d.frames(2);
            EXPECT_EQ(d.scene(), b.game);
            EXPECT_EQ(dispose_all::level, level);
        }
    }
}
