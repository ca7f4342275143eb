/*
 * Answers the flight's questions from the constant tables in the header and from its arguments. It
 * keeps no state and draws no random numbers: the caller rolls x, drift and extra speed and passes
 * them in. The pointers it returns lead into those tables and are not to be freed.
 */
#include "game/cretace/flight_run.hpp"

#include <cmath>

namespace game::cretace::flight_run {

// Rounds down to a whole frame that the run clock can equal: a length of 1000 with share 3.5 gives
// 285.7, hence 285.
int waveFrame(const Wave& w, int runLength) {
    return static_cast<int>(std::floor(static_cast<double>(runLength) / w.share));
}

std::vector<const Wave*> wavesOf(int level) {
    std::vector<const Wave*> flown;
    for (const auto& w : waves)
        if (level >= w.fromLevel) flown.push_back(&w);
    return flown;
}

const Recycling* recyclingOf(std::string_view body) {
    for (const auto& r : recyclings)
        if (r.body == body) return &r;
    return nullptr;
}

std::optional<Back> comeBack(std::string_view body, float x, float hazardSpeed, float birdSpeed, int drift, int extra,
                             float rotation) {
    if (const Recycling* row = recyclingOf(body)) {
        const Recycling& r = *row;
        const float birdFall = birdSpeed + static_cast<float>(extra);
        switch (r.fall) {
            case Fall::Zones: {
                const float vy = hazardSpeed + r.speedFromHazard;
                const float s = static_cast<float>(drift);
                Back b{0, vy, 0.f, std::nullopt};
                // At exactly 1200 ptero4 falls straight, while ptero1 to ptero3 already drift
                // left.
                const bool left = (r.leftPast ? x > r.leftFrom : x >= r.leftFrom) && x < r.leftBelow;
                // A drift of 200 gives 200 across with spin -8 on the right-going side, and -200
                // with spin 8 on the other.
                if (x < r.rightBelow) b = {s, vy, -s / 25, std::nullopt};
                else if (left) b = {-s, vy, s / 25, std::nullopt};
                if (rotation <= -bigTilt || rotation >= bigTilt) b.rotation = 0;
                return b;
            }
            case Fall::Straight: return Back{0, hazardSpeed + r.speedFromHazard, std::nullopt, std::nullopt};
            case Fall::RedBird: return Back{0, birdFall, 0.f, 0.f};
            case Fall::WhiteBird:
                if (x < whiteBirdMiddle) return Back{50, birdFall, -2.f, 0.f};
                return Back{-50, birdFall, 2.f, 0.f};
        }
    }
    return std::nullopt;
}

std::optional<Knock> knockedAside(std::string_view bird, float hazardSpeed) {
    if (bird == "BirdRed" || bird == "BirdWhit") return Knock{400, hazardSpeed, -50};
    if (bird == "BirdRed2" || bird == "BirdWhit2") return Knock{-400, hazardSpeed, 50};
    return std::nullopt;
}

}  // namespace game::cretace::flight_run
