/*
 * Serves fixed strings, each built at its getter's first call and returned by reference, so later
 * calls share one object, and keeps one switch for outside links.
 */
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

const std::string& otherAppPackage() {
    static const std::string package = "org.example.dinoaventure.suite";
    return package;
}

const std::string& otherAppStorePage() {
    // Built from otherAppPackage(), so the link and the package cannot drift apart.
    static const std::string page = "https://play.google.com/store/apps/details?id=" + otherAppPackage();
    return page;
}

const std::string& makerSocialPage() {
    static const std::string page = "https://example.org/dino-aventure/communaute";
    return page;
}

const std::string& contactMail() {
    static const std::string address = "contact@example.org";
    return address;
}

namespace {
// Held in memory only, so each launch starts with the links on.
bool linksOn = true;
}  // namespace

bool outsideLinks() { return linksOn; }
void setOutsideLinks(bool on) { linksOn = on; }

const std::string& voiceCredits() {
    static const std::string credits = "Voix : \nles comédiens\ndu studio";
    return credits;
}

}  // namespace game::settings
