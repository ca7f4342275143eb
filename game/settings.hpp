// The game's own settings, compiled in: keys and identifiers of outside
// services. None of them is ever written to the console or a log.
#pragma once

#include <string>

namespace game::settings {

// The usage-analytics key: 20 upper-case letters and digits.
const std::string& analyticsKey();
// The game's identifier on the social network, for the install notice.
const std::string& socialAppId();

}  // namespace game::settings
