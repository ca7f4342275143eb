// The home toolbar: four buttons near the bottom left, no background, no slide.
#include "game/palette_acceuil.hpp"

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/toolbar.hpp"
#include "game/interface/sfx.hpp"

namespace game::palette_acceuil {

engine::GroupPtr menuGroup;

namespace {

namespace tb = common::toolbar;
namespace sfx = interface::sfx;
using common::kit::Picture;

struct Button {
    const char* key;
    Picture plain, lit;
    const char* target;
};

// Layout before the bar is moved; every picture is 125 x 125.
constexpr Button buttons[] = {
    {"go_home", {"acceuil_home", "palette/acceuil_home.png", 125, 125, 103, 1463},
     {"acceuil_home_h", "palette/acceuil_home_h.png", 125, 125, 101, 1463}, "interface.p_menu"},
    {"go_info", {"acceuil_info", "palette/acceuil_info.png", 125, 125, 350, 1463},
     {"acceuil_info_h", "palette/acceuil_info_h.png", 125, 125, 350, 1463}, "interface.market"},
    {"go_help", {"acceuil_help", "palette/acceuil_help.png", 125, 125, 850, 1462},
     {"acceuil_help_h", "palette/acceuil_help_h.png", 125, 125, 850, 1462}, "interface.help"},
};
constexpr const char* buttonKeys[] = {"go_home", "go_info", "go_help"};

constexpr Picture soundOn{"acceuil_sound", "palette/acceuil_sound.png", 125, 125, 600, 1459};
constexpr Picture soundOff{"acceuil_sound_h", "palette/acceuil_sound_h.png", 125, 125, 600, 1459};
constexpr float soundZoneSize = 120;

// The three buttons share one stash key for their leaving timer.
constexpr const char* leaveKey = "go_machin";
constexpr float aboveBottom = 97;  // the centre of the bar's bounds, above the visible bottom edge

struct Bar {
    std::shared_ptr<engine::Image> on, off;
    bool leaving = false;
};

void showSound(const Bar& bar, bool heard) {
    bar.on->isVisible = heard;
    bar.off->isVisible = !heard;
}

void switchSound(Bar& bar) {
    auto& pref = tb::pref();
    if (pref.num("master", 1) != 0) {
        showSound(bar, false);
        pref.set("master", 0);
        // The master volume follows `master` at once: a screen left within the
        // fade must not go on being heard while the button shows "off".
        engine::audio::setVolume(0, 0);
        for (int c = 1; c <= engine::audio::channelCount; ++c) engine::audio::fade(c, 500, 0);
        pref.save();
    } else {
        showSound(bar, true);
        pref.set("master", 1);
        pref.save();
        sfx::init();
    }
    sfx::playPal("but_percu10");
}

}  // namespace

engine::GroupPtr callpal() {
    auto group = engine::display::newGroup();
    menuGroup = group;
    auto bar = std::make_shared<Bar>();
    auto& pref = tb::pref();

    for (const auto& b : buttons) {
        auto pair = tb::placePair(group, b.plain, b.lit);
        tb::showState(pair, pref.num(b.key, 1));
        pair.plain->onTap([bar, &b](engine::TapEvent&) {
            if (bar->leaving) return true;
            bar->leaving = true;
            if (tb::pref().num(b.key, 1) == 1) tb::markChosen(buttonKeys, b.key);
            sfx::playPal("but_percu10");
            common::kit::leaveSoon(b.target, leaveKey);
            return true;
        });
    }
    bar->on = common::kit::place(group, soundOn);
    bar->off = common::kit::place(group, soundOff);
    showSound(*bar, pref.num("master", 1) != 0);
    auto zone = engine::display::newHitZone(group, soundOn.x - soundZoneSize / 2, soundOn.y - soundZoneSize / 2,
                                            soundZoneSize, soundZoneSize);
    zone->setFillColor(0, 0, 0, 1);
    zone->onTap([bar](engine::TapEvent&) {
        switchSound(*bar);
        return true;
    });

    auto bounds = group->localBounds();
    group->y = common::fit::bottomEdge() - aboveBottom - (bounds.yMin + bounds.yMax) / 2;
    return group;
}

}  // namespace game::palette_acceuil
