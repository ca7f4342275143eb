// The pterosaur flight's own rules on their own: the waves of each level, how
// each hazard and bird falls once it has come back at the top, and where a
// caught bird is knocked to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/cretace/flight_run.hpp"

using namespace game::cretace::flight_run;

namespace {

struct Released {
    std::string body;
    int frame;
    double spacings, speedTimes;
    bool operator==(const Released&) const = default;
};

std::vector<Released> wavesFlown(int level, int runLength) {
    std::vector<Released> out;
    for (const Wave* w : wavesOf(level))
        for (const auto& r : w->releases)
            out.push_back({std::string(r.body), waveFrame(*w, runLength), r.spacings, r.speedTimes});
    return out;
}

}  // namespace

// Level 1 flies with four hazards, level 2 with five, level 3 with six; the
// frames are the run length's shares rounded down.
TEST(FlightRun, EachLevelFliesItsWavesAtItsFrames) {
    struct Case {
        int level, runLength;
        std::vector<Released> released;
    };
    const std::vector<Case> cases = {
        {1, 8000, {{"ptero3", 2285, 1, 1}, {"ptero4", 2285, 3, 1}}},
        {2, 9000, {{"ptero3", 2571, 1, 1}, {"ptero4", 2571, 3, 1}, {"pteroSP1", 4500, 1, 1}}},
        {3, 10000,
         {{"ptero3", 2857, 1, 1}, {"ptero4", 2857, 3, 1}, {"pteroSP1", 5000, 1, 1}, {"pteroSP2", 5882, 0.5, 1.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(wavesFlown(c.level, c.runLength), c.released);
    }
}

// Where a body comes back decides how it falls: the zones of each hazard's
// new x, the fast ones always straight, the birds by their colour.
TEST(FlightRun, ABodyThatComesBackFallsByTheZoneOfItsNewX) {
    constexpr float hazard = 300, bird = 200;
    constexpr int drift = 200, extra = 40;
    enum Way { Right, Left, Down };
    struct Case {
        const char* body;
        float x;
        Way way;
        float vy;
    };
    const std::vector<Case> cases = {
        // Every hazard falls straight at 800.
        {"ptero1", 800, Down, hazard}, {"ptero2", 800, Down, hazard + 50},
        {"ptero3", 800, Down, hazard + 80}, {"ptero4", 800, Down, hazard - 50},
        // At 1200 the first three drift left and the fourth falls straight.
        {"ptero1", 1200, Left, hazard}, {"ptero2", 1200, Left, hazard + 50},
        {"ptero3", 1200, Left, hazard + 80}, {"ptero4", 1200, Down, hazard - 50},
        {"ptero4", 1201, Left, hazard - 50},
        // At 1500 the first falls straight again, the others drift on left.
        {"ptero1", 1499, Left, hazard}, {"ptero1", 1500, Down, hazard}, {"ptero2", 1500, Left, hazard + 50},
        {"ptero4", 1800, Left, hazard - 50},
        // Left of 800 they all drift right.
        {"ptero1", 250, Right, hazard}, {"ptero3", 799, Right, hazard + 80}, {"ptero4", 799, Right, hazard - 50},
        {"ptero2", 1199, Down, hazard + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " at " + std::to_string(c.x));
        auto b = comeBack(c.body, c.x, hazard, bird, drift, extra, 10);
        ASSERT_TRUE(b);
        const float vx = c.way == Right ? drift : c.way == Left ? -drift : 0;
        EXPECT_EQ(b->vx, vx);
        EXPECT_EQ(b->vy, c.vy);
        EXPECT_EQ(b->spin, std::optional<float>(-vx / 25));
        EXPECT_EQ(b->rotation, std::nullopt);  // a small tilt stays
    }
}

TEST(FlightRun, TheFastHazardsAndTheBirdsComeBackTheirOwnWay) {
    constexpr float hazard = 365, bird = 265;
    struct Case {
        const char* body;
        float x;
        Back back;
    };
    const std::vector<Case> cases = {
        {"pteroSP1", 300, {0, hazard + 150, std::nullopt, std::nullopt}},  // spin and turn left as they were
        {"pteroSP2", 1700, {0, hazard + 150, std::nullopt, std::nullopt}},
        {"BirdRed", 300, {0, bird + 70, 0.f, 0.f}},
        {"BirdRed2", 1700, {0, bird + 70, 0.f, 0.f}},
        {"BirdWhit", 1023, {50, bird + 70, -2.f, 0.f}},
        {"BirdWhit", 1024, {-50, bird + 70, 2.f, 0.f}},  // from the middle on it drifts left
        {"BirdWhit2", 250, {50, bird + 70, -2.f, 0.f}},
        {"BirdWhit2", 1800, {-50, bird + 70, 2.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " at " + std::to_string(c.x));
        auto b = comeBack(c.body, c.x, hazard, bird, 150, 70, 40);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->vx, c.back.vx);
        EXPECT_EQ(b->vy, c.back.vy);
        EXPECT_EQ(b->spin, c.back.spin);
        EXPECT_EQ(b->rotation, c.back.rotation);
    }
    EXPECT_FALSE(comeBack("pinpoint", 1000, hazard, bird, 150, 70, 0));
    EXPECT_FALSE(comeBack("pterosaure_Chil", 1000, hazard, bird, 150, 70, 0));
}

// A hazard that comes back turned 25 degrees or more either way is set upright.
TEST(FlightRun, AHazardsBigTiltIsSetBack) {
    struct Case {
        float rotation;
        std::optional<float> after;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt},    {24.9f, std::nullopt}, {25, 0.f},   {60, 0.f},
        {-24.9f, std::nullopt}, {-25, 0.f},          {-300, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(comeBack("ptero2", 500, 200, 100, 100, 0, c.rotation)->rotation, c.after);
    }
}

TEST(FlightRun, ACaughtBirdIsKnockedAsideByItsName) {
    struct Case {
        const char* bird;
        std::optional<float> vx, spin;
    };
    const std::vector<Case> cases = {
        {"BirdRed", 400, -50}, {"BirdWhit", 400, -50}, {"BirdRed2", -400, 50}, {"BirdWhit2", -400, 50},
        {"ptero1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bird);
        auto k = knockedAside(c.bird, 280);
        EXPECT_EQ(k ? std::optional<float>(k->vx) : std::nullopt, c.vx);
        EXPECT_EQ(k ? std::optional<float>(k->spin) : std::nullopt, c.spin);
        if (k) {
            EXPECT_EQ(k->vy, 280);
        }
    }
}
