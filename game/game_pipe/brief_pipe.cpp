#include "game/game_pipe/brief_pipe.hpp"

#include <algorithm>
#include <memory>

#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/game_pipe/pipe_look.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::game_pipe::brief_pipe {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
using engine::Easing;

constexpr const char* game = "game_pipe.game_pipe";

// One layer, scaled 0.9 about its top centre, its top edge a little above the
// visible top.
constexpr float layerScale = 0.9f, layerRaise = 10;

constexpr kit::Picture background{"brief_fond", "images/pipe/brief_fond.jpg", 2048, 1536, 1024, 768};
constexpr kit::Picture circuit1{"brief_circuit1", "images/pipe/brief_circuit1.png", 1664, 1030, 1090, 860, 0};
constexpr kit::Picture circuit2{"brief_circuit2", "images/pipe/brief_circuit2.png", 1720, 722, 1090, 860, 0};
constexpr kit::Picture nextButton{"btn_next", "images/trias/btn_next.png", 162, 162, 1024, 1420, 0};
// On a screen whose visible band ends higher, the button rises to stay this
// far clear of the closed toolbar.
constexpr float buttonAboveTheToolbar = 20;

struct Instruction {
    const char* text;
    float left, top;
};
// The first instruction breaks its line where the sentence turns.
constexpr Instruction first{"Tu dois réparer le circuit d’énergie \nen reliant l’entrée et la sortie.", 60, 150};
constexpr Instruction second{"Tu dois aussi connecter les diodes", 60, 290};
constexpr float instructionBox = 630, instructionSize = 40;

// From the build, in ms.
constexpr double circuitFadeMs = 2500, fadeMs = 1200;
constexpr double diodesAt = 3000, buttonAt = 4500;

struct Brief {
    engine::GroupPtr layer;
    bool leaving = false;
};

engine::ObjPtr instruction(const engine::GroupPtr& layer, const Instruction& i) {
    auto t = engine::display::newText(layer, i.text, i.left, i.top, main::infoFont, instructionSize, instructionBox, 0,
                                      engine::TextAlign::Center);
    t->alpha = 0;
    return t;
}

}  // namespace

engine::GroupPtr new_() {
    sfx::playSound("circuit");
    sfx::ensureMusic("music_brief");
    palette_iphone::callpal();

    auto brief = common::freshState<Brief>();
    auto root = std::make_shared<engine::Group>();
    auto& layer = brief->layer = engine::display::newGroup(root);

    kit::place(layer, background);

    kit::fadeTo(kit::place(layer, circuit1), 1, circuitFadeMs);
    kit::fadeTo(instruction(layer, first), 1, fadeMs);

    kit::fadeTo(kit::place(layer, circuit2), 1, fadeMs, diodesAt);
    for (const auto& lamp : pipe_look::lamps) kit::fadeTo(kit::place(layer, lamp), 1, fadeMs, diodesAt);
    kit::fadeTo(instruction(layer, second), 1, fadeMs, diodesAt);
    // The circuit's two ends, over the drawings.
    pipe_look::placeLabels(layer);
    kit::stashTimer("led", diodesAt, [] { sfx::playSound("led"); });

    // The button takes taps as soon as its fade-in begins (alpha above 0).
    auto button = kit::place(layer, nextButton);
    const float layerTop = common::fit::topOffset() - layerRaise;
    const float lowest = (palette_iphone::closedTop() - buttonAboveTheToolbar - layerTop) / layerScale -
                         nextButton.height / 2;
    button->y = std::min(nextButton.y, lowest);
    kit::fadeTo(button, 1, fadeMs, buttonAt);
    kit::stashTimer("echo", buttonAt, [] { sfx::playSound("but_echo3"); });
    button->onTap(common::tapOn(brief, [](Brief& b) {
        if (b.leaving) return;
        b.leaving = true;
        if (main::cleanupParticles) main::cleanupParticles();
        kit::leaveSoon(game, "go");
    }));

    // Scaled about the top centre, its top edge at the visible top less 10.
    layer->xScale = layer->yScale = layerScale;
    layer->x = engine::display::contentWidth / 2 * (1 - layerScale);
    layer->y = layerTop;
    return root;
}

}  // namespace game::game_pipe::brief_pipe
