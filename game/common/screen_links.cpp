#include "game/common/screen_links.hpp"

#include "engine/scene.hpp"
#include "engine/timer.hpp"

namespace game::common::links {

const Fonts& fonts() {
    static const Fonts f{"Helvetica", "Helvetica-Bold"};
    return f;
}
const std::string& analyticsKey() {
    static const std::string k;
    return k;
}
bool fromSummaryMenu() { return false; }
void cardToolbar() {}
void libraryToolbar() {}
void click(std::string_view) {}
void libraryMusic() {}
bool libraryBriefing() { return false; }
void stashTransition(const std::string&, engine::TransitionHandle) {}
void leaveNow(const std::string& path) { engine::composer::gotoScene(path); }
void leaveSoon(const std::string& path) {
    engine::timer::performWithDelay(0, [path] { leaveNow(path); });
}

}  // namespace game::common::links
