// The centred text block: one-line texts stacked about the group's origin.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace game::center_txt {

// One single-line text per entry of `lines`, centred on x 0 and stacked with a
// pitch of spacing + size / 2 (spacing absent: size / 2).
engine::GroupPtr newCenteredMultilineText(const std::vector<std::string>& lines, const std::string& font, float size,
                                          std::optional<float> spacing = std::nullopt, bool embossed = false);
// Calls fn for each child of the group, first to last.
void loopGroup(const engine::GroupPtr& group, const std::function<void(const engine::ObjPtr&)>& fn);

}  // namespace game::center_txt
