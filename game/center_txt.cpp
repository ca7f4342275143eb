// Stand-in until the widgets are built.
#include "game/center_txt.hpp"

namespace game::center_txt {

engine::GroupPtr newCenteredMultilineText(const std::vector<std::string>&, const std::string&, float,
                                          std::optional<float>, bool) {
    return std::make_shared<engine::Group>();
}
void loopGroup(const engine::GroupPtr& group, const std::function<void(const engine::ObjPtr&)>& fn) {
    if (!group) return;
    auto kids = group->children();
    for (auto& k : kids) fn(k);
}

}  // namespace game::center_txt
