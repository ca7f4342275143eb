// What the library pages and the fact cards use of the runtime core, in one
// place: toolbars, the click channel, the voice, the stashes, the tear-down
// and the way to the next screen.
#pragma once

#include <string>
#include <string_view>

#include "engine/transition.hpp"

namespace game::common::links {

struct Fonts {
    std::string regular;  // the fact lines
    std::string bold;     // the size line
};
const Fonts& fonts();
const std::string& analyticsKey();

// Whether the library was entered from the summary menu.
bool fromSummaryMenu();
// A card's toolbar: the adventure toolbar, or the home toolbar when the
// library was entered from the summary menu.
void cardToolbar();
// The library's toolbar: the adventure toolbar (none from the summary menu).
void libraryToolbar();

// A click on channel 7, by its name in the interface sound bank.
void click(std::string_view sound);
// The library's music and ambience: the interface music unless it plays already, the ambience faded out.
void libraryMusic();
// The library briefing, once per adventure; true when it started.
bool libraryBriefing();

void stashTransition(const std::string& name, engine::TransitionHandle h);

}  // namespace game::common::links
