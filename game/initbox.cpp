/*
 * Holds the starting values of the saved progress as constant tables and copies them into the
 * storage boxes. Both writing entry points walk the same list of box names and fetch each table by
 * name: fire() overwrites, while restoreMissing() fills only the keys that are absent. Values pass
 * through one typed setter, and a box is saved once, after its last key.
 */
#include "game/initbox.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/storage.hpp"
#include "game/main.hpp"

namespace game::initbox {

namespace {

// Each of the three builders sets the field that matches its type tag; the other value fields stay
// at zero or empty, and set() does not read them.
constexpr Default N(std::string_view k, double v) { return {k, Default::Type::Number, v}; }
constexpr Default T(std::string_view k, std::string_view v) { return {k, Default::Type::Text, 0, v}; }
constexpr Default B(std::string_view k, bool v) { return {k, Default::Type::Boolean, 0, {}, v}; }

constexpr Default prefDefaults[] = {
    // Where the player is.
    T("epoch", "manoir"), T("epochMem", "manoir"), T("varscreen", "interface.p_menu"), T("ship_pos", "temp"),
    N("aventure", 0), B("popExploFlag", true),
    // Sound: only `master` ever changes.
    N("master", 1), N("musik", 0.3), N("ambient", 0.3), N("voff", 1), N("sound", 1),
    // Toolbar button states.
    N("go_home", 1), N("go_ave", 1), N("go_carte", 1), N("go_machine", 1), N("go_inv", 1), N("go_biblio", 1),
    N("go_help", 1), N("go_info", 1),
    // Briefings and first-time hints.
    N("brief", 1), N("upMem", 0), N("brief_dino", 0), N("brief_carte", 0), N("carte", 0), N("biblio", 0),
    N("inven", 0), N("labBrief", 0),
    // First-play hints and era arrivals.
    N("ancetreMem", 0), N("memMarin", 0), N("memRado", 0), N("memTyran", 0), N("t_land", 0), N("J_land", 0),
    N("C_land", 0),
    // Scenes visited.
    N("T_explo1", 0), N("T_explo2", 0), N("T_volcan", 0), N("T_ssmarin", 0), N("J_explo1", 0), N("J_eat1", 0),
    N("J_eat2", 0), N("J_eat3", 0), N("J_steg1", 0), N("J_stegBrief", 0), N("J_balanc", 0), N("J_careB", 0),
    N("J_carefour", 0), N("J_chut", 0), N("J_deadAllo", 0), N("J_deadB", 0), N("J_dent", 0), N("J_empil", 0),
    N("J_entre", 0), N("J_fractur", 0), N("J_indic", 0), N("C_explo1", 0), N("C_explo2", 0), N("C_flightEnd", 0),
    N("C_flightIntro", 0), N("C_flightbrief", 0), N("C_tyranIndice", 0), N("C_tyranBrief", 0),
};

constexpr Default invDefaults[] = {
    N("indicefound", 0), B("allfound", false),
    N("trias_indice", 1), N("trias_objet", 2), N("jur_indice", 1), N("jur_objet", 4), N("cre_indice", 2),
    N("cre_objet", 2),
    N("indice_marin", 0), N("indice_rado", 0), N("indice_ptero", 0), N("indice_tyran", 0),
    N("ammonite", 0), N("pierre", 0), N("dent", 0), N("fossile", 0), N("plume", 0), N("meteorite", 0),
    N("ambre", 0), N("oeuf", 0),
    N("med_enquet", 0), N("med_archeo", 0), N("med_explo", 0), N("victory", 0),
};

// Every dinosaur of the roster not met.
constexpr auto biblioDefaults = [] {
    // Built at compile time from the roster, so a dinosaur added there gets its default here
    // without a second list to edit.
    std::array<Default, dinosaurs.size()> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = N(dinosaurs[i], common::roster::NotMet);
    return table;
}();

constexpr Default gameDefaults[] = {
    N("countPlesio", 0), N("high_P", 0),    N("countFlight", 0), N("high_flight", 0),
    N("countTyran", 0),  N("high_tyran", 0), N("initRado", 0),   N("initStego", 0),
    N("initPtero", 0),   N("initTyran", 0),  N("volcanCours", 0),
};

// The type tag picks the overload, so a flag is stored as a boolean and not as a number. The
// inventory depends on this: it tests that "allfound" holds a bool before it reads it.
void set(engine::Box& box, const Default& d) {
    std::string key(d.key);
    switch (d.type) {
        case Default::Type::Number: box.set(key, d.number); break;
        case Default::Type::Text: box.set(key, std::string(d.text)); break;
        case Default::Type::Boolean: box.set(key, d.flag); break;
    }
}

void write(engine::Box& box, std::span<const Default> table) {
    for (const auto& d : table) {
        // A new adventure leaves the sound as the player set it.
        if (d.key == "master" && box.has("master")) continue;
        set(box, d);
    }
    box.save();
}

std::shared_ptr<engine::Box> openBox(const char* name) {
    // Reusing the shared object keeps the running game and this code on the same box; while
    // main::pref is null the box is opened by name instead.
    if (std::string_view(name) == "pref" && main::pref) return main::pref;
    return engine::Box::open(name);
}

// The order here is the order of writing and of the log lines. A box added to the list also needs
// its branch in defaults(), or its span is empty and no key is written.
constexpr const char* boxNames[] = {"pref", "inv", "biblio", "game"};

}  // namespace

// The tables have static storage, so the span stays valid for the whole run.
std::span<const Default> defaults(std::string_view box) {
    if (box == "pref") return prefDefaults;
    if (box == "inv") return invDefaults;
    if (box == "biblio") return biblioDefaults;
    if (box == "game") return gameDefaults;
    return {};
}

void fire() {
    for (const char* name : boxNames) write(*openBox(name), defaults(name));
}

int restoreMissing() {
    int written = 0;
    std::vector<std::pair<std::string, int>> restored;  // box, keys put back
    for (const char* name : boxNames) {
        auto box = openBox(name);
        // The counter runs across the boxes, and the difference from `before` is this box's share:
        // with 3 keys missing from "pref" and 2 from "inv", `written` goes 0, 3, 5 and the entries
        // are 3 and 2.
        int before = written;
        for (const auto& d : defaults(name))
            if (!box->has(std::string(d.key))) {
                set(*box, d);
                ++written;
            }
        if (written == before) continue;
        box->save();
        restored.emplace_back(name, written - before);
    }
    if (restored.empty()) return written;
    // Rare (a box lost or kept aside): wait for the writer, to say what happened.
    engine::runtime().storage().flush();
    // Asked only after the flush, since a save still waiting for the writer would otherwise be
    // reported as one that failed.
    auto unsaved = engine::runtime().storage().unsaved();
    for (auto& [name, keys] : restored) {
        bool saved = std::find(unsaved.begin(), unsaved.end(), name) == unsaved.end();
        engine::logLine("start-up: the box \"" + name + "\" had lost " + std::to_string(keys) + " keys, their first values are back" +
                        (saved ? "" : " for this launch but could not be saved"));
    }
    return written;
}

}  // namespace game::initbox
