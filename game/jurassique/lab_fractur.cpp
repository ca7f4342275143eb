/*
 * Builds the dead end from its row of the room frame and adds the front rock and the meteorite.
 * The row's three own steps are filled in order: the services first, the rock after the
 * background, the meteorite after the shadows and before the mist. The box "inv" decides whether
 * the meteorite can still be found, so it is opened in the first step and read in the last.
 */
#include "game/jurassique/lab_fractur.hpp"

#include <algorithm>
#include <memory>

#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::lab_fractur {

namespace {

namespace kit = common::kit;

constexpr kit::Picture frontRock{"p18_rockfront", "images/jurassique/p18_rockfront.png", 700, 1000, 350, 950};
// The meteorite lies on the ground near the lower right corner, at half its size.
constexpr kit::Picture meteorite{"p18_meteorite", "images/jurassique/p18_meteorite.png", 180, 137,
                                 jur_finds::meteoriteX, jur_finds::meteoriteY, 1, 0.5f, 0.5f};

// Clear of the closed toolbar by this much below the meteorite's lower edge.
constexpr float aboveTheToolbar = 20;

// The meteorite's place, raised where the toolbar would cover it. Half of its drawn height is 137
// * 0.5 / 2 = 34.25, so its centre stays at least 54.25 units above the closed toolbar's top. With
// that top at 1400, the lowest centre allowed is 1345.75.
float meteoriteY() {
    const float lowest = palette_iphone::closedTop() - aboveTheToolbar - meteorite.height * meteorite.yScale / 2;
    return std::min(jur_finds::meteoriteY, lowest);
}

void found(const engine::GroupPtr& root, const std::shared_ptr<engine::Image>& picture) {
    engine::analytics::logEvent("objet meteorite");
    // Disarmed before the find is announced, so a second tap cannot count it twice.
    picture->clearListeners();
    // A copy, because the label's height follows the picture's real place, which may be higher
    // than the table's.
    auto row = jur_finds::meteorite;
    row.y = picture->y - jur_finds::meteoriteLabelAbove;
    common::discovery::objectFound(root, jur_finds::era, row, picture);
}

}  // namespace

engine::GroupPtr new_() {
    return lab_frame::build(lab_frame::row(radar_rules::Fracture),
                            {
                                [](lab_frame::Frame&) {
                                    engine::analytics::init(dispose_all::flurryID);
                                    engine::Box::open("inv");
                                },
                                [](lab_frame::Frame& f) { kit::place(f.layer, frontRock); },
                                [](lab_frame::Frame& f) {
                                    auto m = kit::place(f.layer, meteorite);
                                    m->y = meteoriteY();
                                    // Once it is in the inventory the picture stays hidden and
                                    // gets no tap.
                                    if (engine::Box::open("inv")->num("meteorite", 0) != 0) {
                                        m->isVisible = false;
                                        return;
                                    }
                                    // Weak pointers, since a listener that owned its own picture
                                    // would keep it alive for good.
                                    kit::onTapDo(m, [root = std::weak_ptr(f.root), w = std::weak_ptr(m)] {
                                        auto r = root.lock();
                                        auto picture = w.lock();
                                        if (r && picture) found(r, picture);
                                    });
                                },
                            });
}

}  // namespace game::jurassique::lab_fractur
