/*
 * Fades out audio channels 1 to 4 over half a second, logs the finale, puts the crash landing in
 * varscreen without calling save, and returns the group of the shared film scene, which then plays
 * the film to its end.
 */
#include "game/cretace/final_cut.hpp"

#include "engine/audio.hpp"
#include "engine/services.hpp"
#include "game/common/film_scene.hpp"
#include "game/dispose_all.hpp"
#include "game/main.hpp"

namespace game::cretace::final_cut {

namespace {
constexpr common::film_scene::Film ending{"video/seq_finale.mp4", "interface.market"};
constexpr const char* crashLanding = "cretace.cre_accident_landing";
constexpr double fadeMs = 500;
}  // namespace

engine::GroupPtr new_() {
    for (int channel = 1; channel <= 4; ++channel) engine::audio::fadeOut(channel, fadeMs);
    engine::analytics::init(dispose_all::flurryID);
    engine::analytics::logEvent("sequence finale");
    // The crash landing has saved it already: in memory only.
    main::pref->set("varscreen", crashLanding);
    return common::film_scene::play(ending);
}

}  // namespace game::cretace::final_cut
