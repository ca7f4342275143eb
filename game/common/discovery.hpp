// The three discovery steps of the era scenes: record a dinosaur, object
// found and clue found, and the toolbar hints that point at the screen that
// will show a find. The scenes call them with their own find's table row;
// each step writes its keys only over 0, so a second tap changes nothing.
#pragma once

#include "engine/display.hpp"

namespace game::common::discovery {

// Where a name or "Objet trouvé !" label is shown and how it moves.
struct Label {
    float x = 0, y = 0;
    // Centred on (x, y); otherwise (x, y) is the label's origin, the text
    // starting just right of and below it.
    bool centred = false;
    float dx = 0, dy = 0;  // moves by this much over moveMs (out-quadratic)
    double moveMs = 0;
    bool fadesIn = false;  // starts at alpha 0 and fades in over moveMs
    double fadeOutAfterMs = 0, fadeOutMs = 0;
};

struct Dinosaur {
    const char* key;   // its key in "biblio"
    const char* name;  // as the library shows it
    Label label;
    bool findSound = true;  // `findDino`
    bool medalTest = true;  // 500 ms later (timer "test")
};

struct Object {
    const char* key;  // its key in "inv"
    float x, y;       // centre of the "Objet trouvé !" label
    float scaleFromX, scaleFromY, scaleTo;
    const char* voice = nullptr;  // a spoken line 250 ms after the effect (field `voiceObjet`)
    bool inventoryHint = false;
};

// An era's counters and its clue wheel.
struct Era {
    const char* clueCounter;    // "trias_indice"
    const char* objectCounter;  // "trias_objet"
    const char* cluePicture;    // in front of the wheel
    float clueWidth, clueHeight;
    float wheelRightX, wheelY;  // the wheel's right-middle point
};

struct Clue {
    const char* key;    // its key in "inv"
    const char* event;  // analytics event
};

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
// object counter lowered, `picture` disarmed and faded out, the label, the
// inventory button state 2 and the medal test 500 ms later.
bool objectFound(const engine::GroupPtr& parent, const Era& era, const Object& o, const engine::ObjPtr& picture);

// The clue found while its key is 0: its event, the era's clue counter
// lowered, `indicefound` and the key 1, the clue wheel in `parent`, the find
// sound and its spoken line, `picture` disarmed and faded out, the inventory
// button state 2 after 4 s; a tap on the wheel opens the inventory. Returns
// the wheel (null when the clue was found before).
engine::GroupPtr clueFound(const engine::GroupPtr& parent, const Era& era, const Clue& c,
                           const engine::ObjPtr& picture);

}  // namespace game::common::discovery
