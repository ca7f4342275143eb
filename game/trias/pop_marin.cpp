#include "game/trias/pop_marin.hpp"

#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/display.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::trias::pop_marin {

namespace {

namespace sfx = game::interface::sfx;

struct TextBox {
    const char* text;
    float left, top, width;
};
using common::kit::Zone;

struct Panel {
    const char* name;
    TextBox title, line;
    const char* voiceField;
    const char* voiceFile;
    const char* sound;
};

constexpr common::kit::Picture picture{"pop_ssmarin", "images/trias/pop_ssmarin.png", 987, 702, 1010, 690};
constexpr const char* titleFont = "Lobster";
constexpr float titleSize = 85;
constexpr const char* textFont = "Helvetica";
constexpr float lineSize = 40, questionSize = 32;
constexpr TextBox againQuestion{"Veux tu effectuer une nouvelle plongée ? ", 630, 640, 330};
constexpr TextBox campQuestion{"Ou retourner au camps de base ? ", 1080, 640, 300};
constexpr Zone againZone{650, 730, 300, 300};
constexpr Zone campZone{1100, 730, 300, 300};
constexpr float raise = 30;
constexpr double quietMs = 150, quietVolume = 0.05;

constexpr Panel won{"popup_V",
                    {"Bravo !", 860, 380, 300},
                    {"Tu as bien manoeuvré le vaisseau !", 500, 500, 1000},
                    "incent",
                    "audio/voix_off/generique/gen_incent.mp3",
                    "victory_simple"};
constexpr Panel lost{"popup_D",
                     {"Dommage !", 760, 380, 500},
                     {"Les courants marins étaient trop forts !", 500, 500, 1000},
                     "decept1",
                     "audio/voix_off/generique/gen_decept1.mp3",
                     "loose"};

constexpr const char* briefing = "trias.trias_marinBrief";
constexpr const char* camp = "trias.trias_camp";

// The panel on show: whether it has already sent the player somewhere.
struct Shown {
    bool leaving = false;
};

void text(const engine::GroupPtr& g, const TextBox& t, const char* font, float size) {
    engine::display::newText(g, t.text, t.left, t.top, font, size, t.width, 0, engine::TextAlign::Center);
}

void zone(const engine::GroupPtr& g, const Zone& z, const char* name, void (*action)()) {
    common::kit::zone(g, z, name)->onTap([action](engine::TapEvent&) {
        action();
        return true;
    });
}

// Leaves once for the panel on show, whichever of its buttons is tapped.
void leaveOnce(const char* path) {
    auto shown = common::currentState<Shown>();
    if (!shown || shown->leaving) return;
    shown->leaving = true;
    common::kit::leaveNow(path);
}

void diveAgain() { leaveOnce(briefing); }

void show(const Panel& p) {
    for (int channel = 1; channel <= 4; ++channel) engine::audio::fade(channel, quietMs, quietVolume);
    sfx::loadSound(p.voiceField, p.voiceFile);
    sfx::playVoice(p.voiceField, 0);
    sfx::playSound(p.sound, 0);

    common::freshState<Shown>();
    auto g = engine::display::newGroup();
    g->name = p.name;
    common::kit::place(g, picture);
    text(g, p.title, titleFont, titleSize);
    text(g, p.line, textFont, lineSize);
    text(g, againQuestion, textFont, questionSize);
    text(g, campQuestion, textFont, questionSize);
    zone(g, againZone, "nouvelle_plongee", diveAgain);
    zone(g, campZone, "camp", onContinu);
    g->y = -raise;
}

}  // namespace

void onContinu() { leaveOnce(camp); }

void popup_V() { show(won); }

void popup_D() {
    main::main.clear();
    show(lost);
}

}  // namespace game::trias::pop_marin
