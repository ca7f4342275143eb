// The game's own settings, compiled in: keys and identifiers of outside
// services. None of them is ever written to the console or a log.
#pragma once

#include <string>

namespace game::settings {

// The usage-analytics key: 20 upper-case letters and digits.
const std::string& analyticsKey();
// The game's identifier on the social network, for the install notice.
const std::string& socialAppId();

// The links of the credits screen and the help book.
// The store package of the maker's other app, and its store page.
const std::string& otherAppPackage();
const std::string& otherAppStorePage();
// The maker's page on the social network.
const std::string& makerSocialPage();
// The maker's contact mail address (the mail composer's recipient).
const std::string& contactMail();
// The credits screen's voice line: "Voix : " and, on the next line, the voice artists.
const std::string& voiceCredits();

// Whether the links of the credits and the help book may lead out of the game
// at all (behind the adult gate). On unless a build or a grown-up turns it off.
bool outsideLinks();
void setOutsideLinks(bool on);

}  // namespace game::settings
