// The centred text block: a short message, one line per entry, stacked about
// the group's origin so that pop-ups and briefings can place it by one point.
#include "game/center_txt.hpp"

namespace game::center_txt {

namespace {

// Where line i (from 1 at the top) of n lines sits, with pitch p.
float lineY(int i, int n, float p, float size) {
    if (n == 1) return 0;
    if (n % 2 == 0) return (i - 1 - n / 2) * p;
    return (i - (n + 1) / 2) * p - size / 4;
}

}  // namespace

engine::GroupPtr newCenteredMultilineText(const std::vector<std::string>& lines, const std::string& font, float size,
                                          std::optional<float> spacing, bool embossed) {
    auto group = std::make_shared<engine::Group>();
    const float pitch = spacing.value_or(size / 2) + size / 2;
    const int n = static_cast<int>(lines.size());
    for (int i = 1; i <= n; ++i) {
        const auto& line = lines[static_cast<size_t>(i - 1)];
        auto text = embossed ? engine::display::newEmbossedText(group, line, 0, 0, font, size)
                             : engine::display::newText(group, line, 0, 0, font, size);
        text->x = 0;
        text->y = lineY(i, n, pitch, size);
    }
    return group;
}

void loopGroup(const engine::GroupPtr& group, const std::function<void(const engine::ObjPtr&)>& fn) {
    if (!group || !fn) return;
    auto children = group->children();  // fn may reorder or remove them
    for (auto& child : children) fn(child);
}

}  // namespace game::center_txt
