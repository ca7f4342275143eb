// The three discovery steps of the era scenes: record a dinosaur, object
// found and clue found, and the toolbar hints that point at the screen that
// will show a find. The scenes call them with their own find's table row;
// each step writes its keys only over 0, so a second tap changes nothing.
#pragma once

#include "engine/display.hpp"

namespace game::common::discovery {

// Where a dinosaur's name shows and how it moves and fades. It shows
// `delayMs` after the find (at once for most); the other times count from
// then. The fade-in and the move are out-quadratic.
struct Label {
    float x = 0, y = 0;          // where it shows, in the parent's space
    bool centred = false;        // centred on (x, y); otherwise (x, y) is its origin, the text right of and below it
    int sizeDown = 0;            // its size is `labelSize` less this (the Troodon's and the Othnielia's 5)
    double delayMs = 0;          // it shows this long after the find (the Pterodactylus' 4000)
    bool fadesIn = false;        // it shows at alpha 0; otherwise at alpha 1
    float alpha = 1;             // the alpha it fades in to, or settles to from 1 (the Jurassic's 0.8)...
    double fadeInMs = 0;         // ...over this long
    float dx = 0, dy = 0;        // it moves by this much...
    double moveMs = 0;           // ...over this long
    double fadeOutAfterMs = 0;   // it fades to alpha 0 from this long after it shows...
    double fadeOutMs = 0;        // ...over this long
    bool fadeOutEases = false;   // that fade is out-quadratic (the Jurassic's and the Cretaceous'); otherwise linear
};

struct Dinosaur {
    const char* key;                // its key in "biblio"
    const char* name;               // the label's text ("Tyrannosaurus Rex" where the roster says "Tyrannosaurus")
    Label label;
    const char* sound = "findDino";  // the find sound's field, or none (the Othnielia's is `find_object`)
    bool medalTest = true;          // 500 ms later (timer "test")
};

struct Object {
    const char* key;                // its key in "inv"
    float x, y;                     // centre of the "Objet trouvé !" label
    float scaleFromX, scaleFromY, scaleTo;  // the label grows from these scales to this one over 1500 ms
    const char* voice = nullptr;    // a spoken line 250 ms after the effect (field `voiceObjet`)
    bool inventoryHint = false;     // the toolbar hint for the inventory follows
    bool pictureFadeEases = false;  // the found picture fades out-quadratic (later eras); otherwise linear
};

// An era's counters in "inv" and its camp.
struct Era {
    const char* clueCounter;    // "trias_indice"
    const char* objectCounter;  // "trias_objet"
    const char* camp;           // the resume point a clue writes when its row says so
};

// The clue display: the turning wheel with the clue's picture in front of it.
struct Wheel {
    const char* picture;           // the clue's picture, in front of the wheel
    float width, height;
    float x, y;                    // where the display stands in its parent...
    bool centred = false;          // ...by its centre; otherwise by its right-middle point (the Triassic's)
    float clueDx = 0, clueDy = 0;  // the clue's centre from the wheel's (the nest's clue sits left of it)
    double turnMs = 100000;        // the wheel turns 600 degrees over this long
    bool builtAhead = false;       // built with the screen at alpha 0 (`clueDisplay`) and shown by the find
};

struct Clue {
    const char* key;             // its key in "inv"
    const char* event;           // analytics event
    Wheel wheel;
    double pictureFadeMs = 200;  // the tapped clue picture fades out over this long
    bool resumesAtCamp = false;  // the find writes the era's camp as the resume point (the cave's, the cliff's)
    bool ducksMusic = false;     // music and ambience (channels 1 to 4) go down to 0.05 over 150 ms (the cave's)
};

// Object names of the clue display, for the screens and the tests.
namespace names {
inline constexpr const char* clueDisplay = "roue_indice";  // the group
inline constexpr const char* wheel = "p15_roue_indice";
inline constexpr const char* clue = "indice";
}  // namespace names

// A toolbar hint: while the screen it points at was never opened (`gateKey`
// of "pref" at 0), the drawer slides open and, `delayMs` later (timer
// "labelshow"), a label plate shows over the button.
struct Hint {
    const char* gateKey;
    const char* text;
    float x;
    double delayMs;
};
inline constexpr Hint libraryHint{"biblio", "Bibliothèque", 1700, 1000};
inline constexpr Hint inventoryHint{"inven", "Inventaire", 1437, 2000};
inline constexpr Hint mapHint{"brief_carte", "Carte", 848, 2000};

// Shows the hint if its gate is still 0; returns whether it showed.
bool toolbarHint(const Hint& h);

// Records the dinosaur while its key is 0: library button state 2, key 2,
// the name label in `parent`, the find sound, the toolbar refresh (a note
// flies out of the library button) and the medal test 500 ms later.
// Returns false, doing nothing, when it was recorded before.
bool recordDinosaur(const engine::GroupPtr& parent, const Dinosaur& d);

// The object found while its key is 0: the find sound, key 1 and the era's
// object counter lowered (never below 0), `picture` disarmed and faded out, the label, the
// inventory button state 2 and the medal test 500 ms later.
bool objectFound(const engine::GroupPtr& parent, const Era& era, const Object& o, const engine::ObjPtr& picture);

// The clue display of a row built ahead: in `parent` at alpha 0, so that it
// takes no taps until the find shows it. Build it where the screen's table
// puts it in the drawing order.
engine::GroupPtr clueDisplay(const engine::GroupPtr& parent, const Clue& c);

// The clue found while its key is 0: its event, the resume point (when the
// row says so), the music ducked (likewise), the era's clue counter lowered (never below 0),
// `indicefound` and the key 1, the clue display shown (`display` when it was
// built ahead, otherwise built now in `parent`), the find sound and its
// spoken line, `picture` disarmed and faded out, the inventory button state 2
// after 4 s; a tap on the display opens the inventory. Returns the display
// (null when the clue was found before).
engine::GroupPtr clueFound(const engine::GroupPtr& parent, const Era& era, const Clue& c,
                           const engine::ObjPtr& picture, const engine::GroupPtr& display = nullptr);

}  // namespace game::common::discovery
