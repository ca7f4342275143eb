#include "game/settings.hpp"

namespace game::settings {

const std::string& analyticsKey() {
    static const std::string key = "DINOADV2024KIDS0TIME";
    return key;
}

const std::string& socialAppId() {
    static const std::string id = "dino-adventure-fr";
    return id;
}

}  // namespace game::settings
