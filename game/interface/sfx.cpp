/*
 * Keeps loaded sounds in a map by field name, loads and releases them in banks, and plays them by
 * a fixed channel plan: music on 1 and 2, ambience on 3 and 4, spoken lines on 5, clicks on 7,
 * faded effects on 10. Play calls take a SoundRef; delayed ones resolve it again when their timer
 * fires, since the sound may have been released meanwhile. Pending plays sit in main's timer
 * stash, where a tear-down can cancel them. newLaunch must run before init, because it would
 * overwrite the volumes init reads from the preferences.
 */
#include "game/interface/sfx.hpp"

#include <algorithm>
#include <bitset>
#include <map>
#include <span>

#include "engine/log.hpp"
#include "engine/timer.hpp"
#include "game/main.hpp"

namespace game::interface::sfx {

// The volumes of the channel plan, read at each play, so a change to the music or ambience volume
// is heard from the next track on. init fills them from the preferences.
double musicVolume, ambiantVolume, voiceVolume, fxVolume;
// Whose turn it is in each cross-fade: true sends the next play to the second channel of the pair.
// switchA and switchB both steer channels 3 and 4 but flip separately. That leaves no old track
// running, as each cross-fade stops one channel of the pair and fades the other.
bool switch_, switchA, switchB;
// The last sounds started through ensureMusic and ensureAmbient. These are owning pointers, so the
// objects stay in memory after a release and a reloaded sound cannot be mistaken for the old one
// by its address.
SoundPtr paramem, ambimem;
// One flag per bank, reached through spec. A flag tells whether the bank was loaded and not yet
// disposed of, not whether a given field is present.
bool memsoundManoir, memsoundTrias, memsoundJura, memsoundCretace;

namespace {

namespace audio = engine::audio;

struct Field {
    SoundPtr sound;
    bool stream = false;
};
// Names are shared between banks: "music_explo" is in the Triassic, Jurassic and Cretaceous
// tables. A field holds one sound at a time, and storing a new one releases the old.
std::map<std::string, Field> fields;
bool voiceStarted = false;    // a line has started in this launch
uint64_t channel10Play = 0;   // which playSoundFade holds channel 10
uint64_t displaced = 0;       // numbers the stash entries of displaced delayed plays
// Indexed by channel number from 1, hence the extra bit; bit 0 is not used.
std::bitset<engine::audio::channelCount + 1> held;  // channels playSound leaves alone

// Names for the bool in the tables: a stream is read piece by piece as it plays, a whole sound is
// decoded into memory.
constexpr bool Stream = true, Whole = false;

struct Entry {
    const char* field;
    const char* file;
    bool stream;
};

// Interface bank: loaded at start-up and never released.
constexpr Entry interfaceBank[] = {
    {"sommaire", "audio/interface/music_sommaire.mp3", Stream},
    {"machine", "audio/interface/machine.mp3", Stream},
    {"interface", "audio/interface/interface.mp3", Stream},
    {"market", "audio/interface/market_theme.mp3", Stream},
    {"music_brief", "audio/jura/music_brief.mp3", Stream},
    {"power", "audio/interface/sfx/power.mp3", Whole},
    {"hud", "audio/interface/sfx/hud.mp3", Whole},
    {"hud_ding", "audio/interface/sfx/hud_ding.mp3", Whole},
    {"timeJump", "audio/interface/sfx/timeJump.mp3", Whole},
    {"paper", "audio/interface/sfx/paper.mp3", Whole},
    {"carte_ship", "audio/interface/sfx/carte_ship.mp3", Whole},
    {"fastWoosh", "audio/interface/sfx/fast_woosh.mp3", Whole},
    {"but_blip1", "audio/interface/sfx/but_blip1.mp3", Whole},
    {"but_blip2", "audio/interface/sfx/but_blip2.mp3", Whole},
    {"but_dong1", "audio/interface/sfx/but_dong1.mp3", Whole},
    {"but_dong2", "audio/interface/sfx/but_dong2.mp3", Whole},
    {"but_dong3", "audio/interface/sfx/but_dong3.mp3", Whole},
    {"but_dong4", "audio/interface/sfx/but_dong4.mp3", Whole},
    {"but_echo1", "audio/interface/sfx/but_echo1.mp3", Whole},
    {"but_echo2", "audio/interface/sfx/but_echo2.mp3", Whole},
    {"but_echo3", "audio/interface/sfx/but_echo3.mp3", Whole},
    {"but_echo4", "audio/interface/sfx/but_echo4.mp3", Whole},
    {"but_echo6", "audio/interface/sfx/but_echo6.mp3", Whole},
    {"but_percu1", "audio/interface/sfx/but_percu1.mp3", Whole},
    {"but_percu2", "audio/interface/sfx/but_percu2.mp3", Whole},
    {"but_percu3", "audio/interface/sfx/but_percu3.mp3", Whole},
    {"but_percu5", "audio/interface/sfx/but_percu5.mp3", Whole},
    {"but_percu7", "audio/interface/sfx/but_percu7.mp3", Whole},
    {"but_percu8", "audio/interface/sfx/but_percu8.mp3", Whole},
    {"but_percu9", "audio/interface/sfx/but_percu9.mp3", Whole},
    {"but_percu10", "audio/interface/sfx/but_percu10.mp3", Whole},
    {"woosh_echo", "audio/interface/sfx/woosh_echo.mp3", Whole},
    {"clic_meca", "audio/interface/sfx/clic_meca.mp3", Whole},
    {"find_indice", "audio/interface/sfx/find_indice.mp3", Whole},
    {"find_object", "audio/interface/sfx/find_object.mp3", Whole},
    {"findDino", "audio/interface/sfx/find_dino.mp3", Whole},
    {"victory_simple", "audio/interface/sfx/victory_simple.mp3", Whole},
    {"win_medaille", "audio/interface/sfx/win_medaille.mp3", Whole},
    {"loose", "audio/interface/sfx/loose.mp3", Whole},
    {"robot_1", "audio/interface/sfx/robot_1.mp3", Whole},
    {"robot_2", "audio/interface/sfx/robot_2.mp3", Whole},
    {"robot_3", "audio/interface/sfx/robot_3.mp3", Whole},
    {"robot_4", "audio/interface/sfx/robot_4.mp3", Whole},
    {"robot_5", "audio/interface/sfx/robot_5.mp3", Whole},
    {"robot_6", "audio/interface/sfx/robot_6.mp3", Whole},
};

constexpr Entry manoirBank[] = {
    {"manoir_couloir", "audio/interface/manoir_couloir.mp3", Stream},
    {"manoir_labo", "audio/interface/manoir_labo.mp3", Stream},
    {"paravent", "audio/interface/sfx/paravent.mp3", Whole},
    {"openwall", "audio/interface/sfx/openwall.mp3", Whole},
};
// Only field names, because the screens load these lines themselves; the bank just releases those
// that are there.
constexpr const char* manoirLines[] = {
    "machine_brief1", "machine_brief2", "machine_brief3", "machine_brief4", "machine_brief5",
    "manoir_couloir_0", "manoir_couloir_1", "manoir_lab_1", "manoir_lab_2", "rob_machinebrief",
};

constexpr Entry triasBank[] = {
    {"T_music_Camp", "audio/trias/music_camp.mp3", Stream},
    {"music_volcan", "audio/trias/music_volcan.mp3", Stream},
    {"music_ssmarin", "audio/trias/music_ssmarin.mp3", Stream},
    {"T_camps", "audio/trias/ambiant_camp.mp3", Stream},
    {"T_explo", "audio/trias/ambiant_explo.mp3", Stream},
    {"music_explo", "audio/trias/music_explo.mp3", Stream},
    {"branche", "audio/jura/sfx/branche.mp3", Whole},
    {"brachio3", "audio/jura/sfx/brachio3.mp3", Whole},
    {"roc1", "audio/jura/sfx/roc1.mp3", Whole},
    {"roc2", "audio/jura/sfx/roc2.mp3", Whole},
    {"coelo1", "audio/trias/sfx/coelo1.mp3", Whole},
    {"coelo2", "audio/trias/sfx/coelo2.mp3", Whole},
    {"posto", "audio/trias/sfx/posto.mp3", Whole},
    {"eruption", "audio/trias/sfx/eruption.mp3", Whole},
    {"moteur", "audio/trias/sfx/moteur.mp3", Whole},
    {"alarm", "audio/trias/sfx/alarm.mp3", Whole},
    {"openwall", "audio/interface/sfx/openwall.mp3", Whole},
};
// Sounds of the Triassic bank that its release leaves loaded.
constexpr const char* triasKept[] = {"branche", "brachio3", "roc1", "roc2", "coelo2", "openwall"};
constexpr const char* triasLines[] = {
    "ssmarin_1", "ssmarin_2", "rob_ssmarin", "t_explo1", "t_explo2", "t_explo2_2", "volcan1", "volcan2", "volcan3",
};

// "branche", "brachio3", "roc1" and "roc2" may still be loaded from the Triassic bank, which keeps
// them. Loading this bank replaces them, and its own release keeps nothing.
constexpr Entry juraBank[] = {
    {"T_music_Camp", "audio/trias/music_camp.mp3", Stream},
    {"music_explo", "audio/trias/music_explo.mp3", Stream},
    {"J_explo", "audio/jura/ambiant_explo.mp3", Stream},
    {"J_river", "audio/jura/ambiant_river.mp3", Stream},
    {"stego_ambiant", "audio/jura/ambiant_stego.mp3", Stream},
    {"stegofight_ambiant", "audio/jura/ambiant_stegofight.mp3", Stream},
    {"river_game", "audio/jura/river_game.mp3", Stream},
    {"lab_explo", "audio/jura/lab_explo.mp3", Stream},
    {"music_game", "audio/jura/music_game.mp3", Stream},
    {"chute", "audio/jura/sfx/chute.mp3", Stream},
    {"water", "audio/jura/sfx/water.mp3", Whole},
    {"brachio1", "audio/jura/sfx/brachio1.mp3", Whole},
    {"brachio2", "audio/jura/sfx/brachio2.mp3", Whole},
    {"brachio3", "audio/jura/sfx/brachio3.mp3", Whole},
    {"diplo1", "audio/jura/sfx/diplo1.mp3", Whole},
    {"roc1", "audio/jura/sfx/roc1.mp3", Whole},
    {"roc2", "audio/jura/sfx/roc2.mp3", Whole},
    {"door", "audio/jura/sfx/door.mp3", Whole},
    {"woosh", "audio/jura/sfx/whoosh.mp3", Whole},
    {"sword", "audio/jura/sfx/sword.mp3", Whole},
    {"attack", "audio/jura/sfx/attack.mp3", Whole},
    {"stegohit", "audio/jura/sfx/stego_hit.mp3", Whole},
    {"cri_stego", "audio/jura/sfx/cri_stego.mp3", Whole},
    {"cri_stego2", "audio/jura/sfx/cri_stego2.mp3", Whole},
    {"choc", "audio/jura/sfx/choc.mp3", Whole},
    {"star", "audio/jura/sfx/star.mp3", Whole},
    {"star_ptero", "audio/jura/sfx/star_ptero.mp3", Whole},
    {"ptero_flight", "audio/jura/sfx/ptero_flight.mp3", Whole},
    {"branche", "audio/jura/sfx/branche.mp3", Whole},
    {"eat", "audio/jura/sfx/eat.mp3", Whole},
    {"postillon", "audio/jura/sfx/postillon.mp3", Whole},
    {"footsteps", "audio/jura/sfx/footsteps.mp3", Whole},
    {"footsteps_quick", "audio/jura/sfx/footsteps_quick.mp3", Whole},
    {"feuillage", "audio/jura/sfx/feuillage.mp3", Whole},
    {"flight", "audio/jura/sfx/flight.mp3", Whole},
};
constexpr const char* juraLines[] = {
    "archeo", "othni", "cerato", "cerato2", "dryo", "allo", "energie", "chut", "eat1", "eat2_1", "eat2_2",
    "eat2_3", "eat2_4", "find_rado", "find_rado2", "j_explo1", "jeu_radeau", "jeu_radeau_fin1",
    "jeu_radeau_fin2", "lab_balanc", "lab_bloque", "lab_caillou", "lab_careb", "lab_carefour", "lab_cera",
    "lab_entre1", "lab_porte", "lab_minicarte", "rob_eat1", "rob_findrado", "rob_indice_rado", "rob_lab",
    "oeuf", "rob_stego", "stegbrief", "stego",
};

constexpr Entry cretaceBank[] = {
    {"music_game", "audio/jura/music_game.mp3", Stream},
    {"lab_explo", "audio/jura/lab_explo.mp3", Stream},
    {"music_volcan", "audio/trias/music_volcan.mp3", Stream},
    {"T_explo", "audio/trias/ambiant_explo.mp3", Stream},
    {"T_music_Camp", "audio/trias/music_camp.mp3", Stream},
    {"music_explo", "audio/trias/music_explo.mp3", Stream},
    {"J_tyran", "audio/cretace/tyran_ambiant.mp3", Stream},
    {"C_explo", "audio/cretace/C_explo_ambiant.mp3", Stream},
    {"C_explo2", "audio/cretace/C_explo_ambiant2.mp3", Stream},
    {"C_explo3", "audio/cretace/C_explo_ambiant3.mp3", Stream},
    {"T_ambiant", "audio/cretace/C_tyran_indice.mp3", Stream},
    {"flight_ambiant", "audio/cretace/C_flight_ambiant.mp3", Stream},
    {"pipe_music", "audio/cretace/pipe_music.mp3", Stream},
    {"birth", "audio/cretace/sfx/birth.mp3", Stream},
    {"pterano", "audio/cretace/sfx/pterano.mp3", Stream},
    {"cri_stego2", "audio/jura/sfx/cri_stego2.mp3", Whole},
    {"star", "audio/jura/sfx/star.mp3", Whole},
    {"star_ptero", "audio/jura/sfx/star_ptero.mp3", Whole},
    {"kid_foot", "audio/cretace/sfx/kid_foot.mp3", Whole},
    {"kid_hitground", "audio/cretace/sfx/kid_hitground.mp3", Whole},
    {"stone_hit", "audio/cretace/sfx/stone_hit.mp3", Whole},
    {"trice_fight", "audio/cretace/sfx/trice_fight.mp3", Whole},
    {"utah_cri", "audio/cretace/sfx/utah.mp3", Whole},
    {"ptero_wings", "audio/cretace/sfx/ptero_wings.mp3", Whole},
    {"flight_choc", "audio/cretace/sfx/flight_choc.mp3", Whole},
    {"trappe", "audio/cretace/sfx/trappe.mp3", Whole},
    {"tremblement", "audio/cretace/sfx/tremblement.mp3", Whole},
    {"circuit", "audio/cretace/sfx/circuit.mp3", Whole},
    {"led", "audio/cretace/sfx/led.mp3", Whole},
    {"meteorite", "audio/cretace/sfx/meteorite.mp3", Whole},
    {"eruption", "audio/trias/sfx/eruption.mp3", Whole},
};
// The Jurassic bank uses these two fields as well, so loading that bank replaces them and
// releasing it drops them.
constexpr const char* cretaceKept[] = {"star", "star_ptero"};
constexpr const char* cretaceLines[] = {
    "c_explo1", "c_explo2", "anky", "trice", "utah", "flight_end2", "jeu_pipe", "rob_accident", "flightintro1",
    "flightintro2", "rob_flightintro", "robpipe", "tyran_jeu_end",
};

// A view of a bank's tables. The spans point at constant arrays and `loaded` at a global flag, so
// a BankSpec can be copied and dropped freely.
struct BankSpec {
    std::span<const Entry> sounds;
    std::span<const char* const> kept;   // sounds of the bank its release leaves loaded
    std::span<const char* const> lines;  // spoken lines its screens load, released with it
    bool* loaded;
};

BankSpec spec(Bank b) {
    switch (b) {
        case Bank::Manoir: return {manoirBank, {}, manoirLines, &memsoundManoir};
        case Bank::Trias: return {triasBank, triasKept, triasLines, &memsoundTrias};
        case Bank::Jura: return {juraBank, {}, juraLines, &memsoundJura};
        case Bank::Cretace: return {cretaceBank, cretaceKept, cretaceLines, &memsoundCretace};
    }
    // Reached only by a value outside the enum. `loaded` is null then, and callers dereference it
    // without a test, so a new Bank needs its own case above.
    return {};
}

// Declared ahead because loadEntries uses it before its definition.
SoundPtr store(const std::string& field, SoundPtr s, bool stream);

// A bank's files are read side by side, then stored field by field.
void loadEntries(std::span<const Entry> entries) {
    std::vector<audio::SoundFile> files;
    for (const auto& e : entries) files.push_back({e.file, e.stream});
    // Results are matched by position: sounds[i] belongs to entries[i], so the file list must keep
    // the table's order. The new sounds exist before store releases older ones of the same name,
    // so both are in memory for a moment when a bank is loaded twice.
    auto sounds = audio::loadSounds(files);
    for (size_t i = 0; i < entries.size(); ++i) store(entries[i].field, sounds[i], entries[i].stream);
}

// Falls back to the default both when there is no preference box and when num finds no value for
// the key.
double prefNumber(const char* key, double def) { return main::pref ? main::pref->num(key, def) : def; }

// The volume of a channel by the channel plan.
double planVolume(int c) {
    // The tests run upwards, so each needs only its upper limit: channel 4 fails the first and
    // takes the ambience volume. Channel 10 reads the preference itself, not fxVolume; 7 to 9 and
    // those from 11 on share fxVolume. Channel 0, the master, is not handled here.
    if (c <= 2) return musicVolume;
    if (c <= 4) return ambiantVolume;
    if (c <= 6) return voiceVolume;
    if (c == 10) return prefNumber("sound", 1);
    return fxVolume;
}

// A play on a fixed channel replaces whatever that channel plays or fades.
void playOn(int channel, const SoundPtr& s, int loops = 0, double fadeIn = 0,
            std::function<void(bool)> onComplete = nullptr) {
    audio::stop(channel);
    audio::play(s, {channel, loops, fadeIn, std::move(onComplete)});
}

// The music and ambience cross-fade: `toggle` true plays on `second` and fades
// `first` over 500 ms, false plays on `first` and fades `second` over 50 ms.
void crossFade(const SoundRef& ref, bool& toggle, int first, int second, double volume) {
    auto s = ref.get();
    // A missing sound changes nothing: the current track goes on and the toggle keeps its turn.
    if (!s) return;
    int to = toggle ? second : first;
    audio::fadeOut(toggle ? first : second, toggle ? 500 : 50);
    // The target may still be fading out from the previous change, as when two come within 500 ms,
    // so it is cleared before it gets its volume and the new track.
    audio::stop(to);
    audio::setVolume(volume, to);
    audio::play(s, {to, -1, 500, nullptr});
    toggle = !toggle;
}

// A delayed play goes into the timer stash under `name`. A play still pending
// there is not pushed out of the tear-down's reach: it moves to a numbered
// entry beside it ("voice#3"), so the tear-down cancels every pending play
// while the name itself holds the newest. Numbered entries whose play has
// happened are dropped at each new play.
void stashPlay(const std::string& name, engine::TimerHandle play) {
    auto& stash = main::timerStash;
    const std::string numbered = name + "#";
    // The "#" is part of the prefix, so the entry under the plain name is not swept, nor is a name
    // that merely begins the same way. The sweep comes before the find below, which keeps that
    // iterator valid.
    std::erase_if(stash, [&](const auto& e) {
        return e.first.starts_with(numbered) && !engine::timer::isActive(e.second);
    });
    auto it = stash.find(name);
    // Only a pending play is moved. Two quick playSound calls leave the first under "sounddelay#1"
    // and the second under "sounddelay"; had the first already fired, it would simply be
    // overwritten. The counter is common to all names and is not reused within a launch.
    if (it != stash.end() && engine::timer::isActive(it->second))
        stash[numbered + std::to_string(++displaced)] = it->second;
    stash[name] = play;
}

}  // namespace

// A direct reference is weak and gives null once its sound is gone. A named one looks the field up
// at each call, so it finds whatever is loaded under that name at that time.
SoundPtr SoundRef::get() const { return direct_ ? sound_.lock() : sound(field_); }

SoundPtr sound(const std::string& field) {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : it->second.sound;
}

// A field that is missing or holds a null sound counts as not a stream.
bool isStream(const std::string& field) {
    auto it = fields.find(field);
    return it != fields.end() && it->second.sound && it->second.stream;
}

namespace {
SoundPtr store(const std::string& field, SoundPtr s, bool stream) {
    // Released first, because overwriting the entry would drop the old pointer without
    // audio::dispose. For the same reason `s` must be newly loaded: a sound already held by this
    // field would be disposed of before being stored.
    release(field);
    fields[field] = {s, stream};
    return s;
}
}  // namespace

SoundPtr loadSound(const std::string& field, const std::string& path) {
    return store(field, audio::loadSound(path), false);
}

SoundPtr loadStream(const std::string& field, const std::string& path) {
    return store(field, audio::loadStream(path), true);
}

void release(const std::string& field) {
    auto it = fields.find(field);
    // An unknown field is no error; dispose relies on this for lines that no screen has loaded.
    if (it == fields.end()) return;
    SoundPtr s = std::move(it->second.sound);
    // The entry goes before the sound is disposed of, so a lookup made during the disposal no
    // longer finds it. The name is not read after the erase.
    fields.erase(it);
    if (s) audio::dispose(s);
}

void init() {
    // Ten, because the fixed plays go up to channel 10. playSound names no channel and leaves the
    // choice to the engine.
    audio::reserveChannels(10);
    musicVolume = prefNumber("musik", 0.3);
    ambiantVolume = prefNumber("ambient", 0.3);
    voiceVolume = prefNumber("voff", 1);
    fxVolume = prefNumber("sound", 1);
    audio::setVolume(prefNumber("master", 1), 0);
    // Comes after the four volumes are read, as planVolume uses them. Channel 0, set just above,
    // scales all the others.
    for (int c = 1; c <= audio::channelCount; ++c) audio::setVolume(planVolume(c), c);
}

void loadInterface() { loadEntries(interfaceBank); }

// Does not ask whether the bank is loaded: a second load reads the files again and replaces each
// field.
void load(Bank b) {
    auto bank = spec(b);
    loadEntries(bank.sounds);
    *bank.loaded = true;
}

void dispose(Bank b) {
    auto bank = spec(b);
    *bank.loaded = false;
    // Kept names are compared as text, not as pointers. Sounds go by field name, whichever bank
    // loaded them, so a bank must be disposed of before another that shares its names is loaded.
    // After the Triassic release "coelo2" stays and "coelo1" is gone.
    for (const auto& e : bank.sounds)
        if (std::find(bank.kept.begin(), bank.kept.end(), std::string_view(e.field)) == bank.kept.end())
            release(e.field);
    for (const char* line : bank.lines) release(line);
}

bool isLoaded(Bank b) { return *spec(b).loaded; }

void loadManoir() { load(Bank::Manoir); }
void loadTrias() { load(Bank::Trias); }
void loadJura() { load(Bank::Jura); }
void loadCretace() { load(Bank::Cretace); }
void disposeManoir() { dispose(Bank::Manoir); }
void disposeTrias() { dispose(Bank::Trias); }
void disposeJura() { dispose(Bank::Jura); }
void disposeCretace() { dispose(Bank::Cretace); }

// Matches the whole name, case included; note that the Jurassic is "jurassique" here. Any other
// name gives no bank.
std::optional<Bank> bankOfEpoch(std::string_view epoch) {
    if (epoch == "manoir") return Bank::Manoir;
    if (epoch == "trias") return Bank::Trias;
    if (epoch == "jurassique") return Bank::Jura;
    if (epoch == "cretace") return Bank::Cretace;
    return std::nullopt;
}

// Adds the era's bank to what is loaded; unlike switchToBank it releases no other. An unknown era
// is logged and loads nothing.
void loadBankOfEpoch(std::string_view epochMem) {
    if (auto b = bankOfEpoch(epochMem)) load(*b);
    else engine::logLine("sound: no sound bank for the era \"" + std::string(epochMem) + "\"");
}

void switchToBank(Bank b) {
    // The other banks go first. Loading before disposing would lose shared fields: going from
    // Trias to Jura, the Triassic release would take the new "music_explo" with it. Bank `b` is
    // left out here but is read again below even if already loaded.
    for (Bank other : {Bank::Manoir, Bank::Trias, Bank::Jura, Bank::Cretace})
        if (other != b && isLoaded(other)) dispose(other);
    load(b);
}

void playMusic(const SoundRef& music) { crossFade(music, switch_, 1, 2, musicVolume); }
void playAmbient(const SoundRef& ambience) { crossFade(ambience, switchA, 3, 4, ambiantVolume); }
// Shares channels 3 and 4 with playAmbient but plays at volume 1 whatever ambiantVolume says.
void playAmbientFull(const SoundRef& ambience) { crossFade(ambience, switchB, 3, 4, 1); }

void playSound(const SoundRef& s, double delayMs) {
    // Without a sound now, no timer is made and no channel volume is touched.
    if (!s.get()) return;
    // Channel 10 keeps its own volume (set at each repeated play), and with
    // it a fade-out under way: a room that plays an effect as it opens must
    // not keep the last room's loop going.
    for (int c = 7; c <= audio::channelCount; ++c)
        if (c != 10 && !held[static_cast<size_t>(c)]) audio::setVolume(fxVolume, c);
    stashPlay("sounddelay", engine::timer::performWithDelay(delayMs, [s] {
                  // Resolved again, as a bank may have been released during the delay.
                  if (auto snd = s.get()) audio::play(snd, {});
              }));
}

void playSoundFade(const SoundRef& s, int loops, double fadeInMs, double fadeOutMs) {
    if (!s.get()) return;
    // The start always waits 300 ms; the fade-in comes on top of that.
    stashPlay("delay", engine::timer::performWithDelay(300, [s, loops, fadeInMs, fadeOutMs] {
        auto snd = s.get();
        if (!snd) return;
        audio::setVolume(prefNumber("sound", 1), 10);
        // The number is taken before playOn stops the channel, so an end reported for the old play
        // no longer matches. With play 1 running, play 2 raises the counter to 2, and the end of
        // play 1 compares 1 with 2 and fades nothing.
        uint64_t mine = ++channel10Play;
        // Only this play's end fades channel 10: a later play may hold it by then.
        playOn(10, snd, loops, fadeInMs, [mine, fadeOutMs](bool) {
            if (channel10Play == mine) audio::fadeOut(10, fadeOutMs);
        });
    }));
}

void playPal(const SoundRef& click) {
    // Plays at once, without a timer, and a quick second click cuts off the first since both use
    // channel 7.
    if (auto s = click.get()) playOn(7, s);
}

void holdChannel(int channel) {
    // The range is tested because bitset::set throws for a position it does not have.
    if (channel >= 1 && channel <= audio::channelCount) held.set(static_cast<size_t>(channel));
}

void letGoChannel(int channel) {
    // Only clears the mark; what the channel plays goes on. letGoChannels stops the sound as well.
    if (channel >= 1 && channel <= audio::channelCount) held.reset(static_cast<size_t>(channel));
}

void letGoChannels() {
    // The held channels are stopped before the marks are cleared, since the marks are the only
    // record of which ones they are.
    for (int c = 1; c <= audio::channelCount; ++c)
        if (held[static_cast<size_t>(c)]) audio::stop(c);
    held.reset();
}

bool isHeld(int channel) {
    // The range test must stay first: indexing a bitset outside its size is undefined.
    return channel >= 1 && channel <= audio::channelCount && held[static_cast<size_t>(channel)];
}

void playVoice(const SoundRef& line, double delayMs) {
    if (!line.get()) return;
    stashPlay("voice", engine::timer::performWithDelay(delayMs, [line] {
                  auto s = line.get();
                  if (!s) return;
                  // A new line cuts off the one before. The flag is set only after the first play,
                  // so the first line of a launch skips the fade and its volume timer.
                  shutVoice();
                  playOn(5, s);
                  voiceStarted = true;
              }));
}

void shutVoice() {
    if (!voiceStarted) return;
    audio::fadeOut(5, 0);
    // The volume is set back from a 0 ms timer, after the running code, so that the fade does not
    // leave channel 5 turned down. When playVoice calls this, the new line has started by the time
    // the timer fires.
    main::timerStash["shut"] = engine::timer::performWithDelay(0, [] { audio::setVolume(voiceVolume, 5); });
}

// Lets a screen ask for its music without restarting it. The test is against the last sound
// started here, not against what is playing, because playMusic called directly does not update
// paramem.
void ensureMusic(const SoundRef& music) {
    auto s = music.get();
    if (!s || s == paramem) return;
    playMusic(s);
    paramem = s;
}

// As ensureMusic, for the ambience; playAmbientFull leaves ambimem alone too.
void ensureAmbient(const SoundRef& ambience) {
    auto s = ambience.get();
    if (!s || s == ambimem) return;
    playAmbient(s);
    ambimem = s;
}

void newLaunch() {
    forgetSounds();
    musicVolume = ambiantVolume = 0.3;
    voiceVolume = fxVolume = 1;
    // All true, so the first track of a launch goes to the second channel of its pair, 2 or 4.
    switch_ = switchA = switchB = true;
    memsoundManoir = memsoundTrias = memsoundJura = memsoundCretace = false;
    voiceStarted = false;
    channel10Play = 0;
    displaced = 0;
    held.reset();
}

void forgetSounds() {
    // Drops the pointers without audio::dispose, unlike release. The bank flags are not touched
    // here; newLaunch clears them itself.
    fields.clear();
    paramem.reset();
    ambimem.reset();
}

}  // namespace game::interface::sfx
