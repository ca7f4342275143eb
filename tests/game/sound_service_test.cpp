// The sound service: the channel plan in use, the delayed plays and their
// timers, the voice, the banks and their releases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/audio.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "launch.hpp"

namespace sfx = game::interface::sfx;
namespace audio = engine::audio;
using gametest::find;
using gametest::mark;

namespace {

// Boots the whole game for each test and leaves it with the Trias bank, two voice lines and the
// channel toggles in a known position. Expected channel numbers in the tests count from there:
// with switch_ true, the next music goes to channel 2.
struct SoundService : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override {
        gametest::toMenu(d);
        // The channel toggles as at start-up, whatever the summary menu played.
        sfx::switch_ = sfx::switchA = sfx::switchB = true;
        // The tests play Trias fields such as T_music_Camp and coelo1, and a field that holds no
        // sound plays nothing, so the bank must be in place first.
        sfx::loadTrias();
        // Voice lines are not taken from the bank here; they are loaded one by one under a field
        // name, as the screens do for their own.
        sfx::loadSound("line1", "audio/voix_off/trias/line1.mp3");
        sfx::loadSound("line2", "audio/voix_off/trias/line2.mp3");
    }
};

}  // namespace

// Runs the steps on one driver without resetting anything, because the channel each call takes
// depends on the calls before it.
TEST_F(SoundService, MusicAndAmbienceTakeTheirTwoChannelsInTurn) {
    struct Step {
        std::function<void()> call;
        int playsOn, fadesOut;
        double fadeMs, volume;
    };
    // The order of the rows matters. Music goes 2, 1, 2; playAmbient goes 4, 3, 4;
    // playAmbientFull, counting by itself, goes 4, then 3. The fade of the other channel follows
    // the channel taken: 500 ms when 2 or 4 starts, 50 ms when 1 or 3 starts.
    const Step steps[] = {
        {[] { sfx::playMusic("T_music_Camp"); }, 2, 1, 500, 0.3},
        {[] { sfx::playMusic("music_explo"); }, 1, 2, 50, 0.3},
        {[] { sfx::playMusic("interface"); }, 2, 1, 500, 0.3},
        {[] { sfx::playAmbient("T_camps"); }, 4, 3, 500, 0.3},
        // Its own toggle: channel 4 the first time, whatever playAmbient used.
        {[] { sfx::playAmbientFull("T_explo"); }, 4, 3, 500, 1},
        {[] { sfx::playAmbient("T_explo"); }, 3, 4, 50, 0.3},
        {[] { sfx::playAmbient("T_camps"); }, 4, 3, 500, 0.3},
        {[] { sfx::playAmbientFull("T_camps"); }, 3, 4, 50, 1},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++n);
        // Marks the place in the audio log before the call, so the searches below can't match an
        // operation of an earlier step on the same channel.
        size_t m = mark();
        s.call();
        auto play = find(m, "play", s.playsOn);
        ASSERT_TRUE(play);
        // -1 is the endless loop: music and ambience run until something fades or stops them.
        EXPECT_EQ(play->loops, -1);
        auto fade = find(m, "fadeOut", s.fadesOut);
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->ms, s.fadeMs);
        auto volume = find(m, "volume", s.playsOn);
        ASSERT_TRUE(volume);
        EXPECT_DOUBLE_EQ(volume->volume, s.volume);
        // Longer than the longest fade of 500 ms, so the channel faded out has really stopped when
        // it is checked.
        d.advance(1000);
        EXPECT_TRUE(audio::isChannelPlaying(s.playsOn));
        EXPECT_FALSE(audio::isChannelPlaying(s.fadesOut));
    }
}

// ensureMusic compares sounds, not names: asked again for the music in play it does nothing, but
// after a reload the same name holds another sound and the music starts over.
TEST_F(SoundService, AScreenWhoseMusicPlaysAlreadyLetsItPlayOn) {
    sfx::ensureMusic("T_music_Camp");
    d.advance(100);
    size_t m = mark();
    sfx::ensureMusic("T_music_Camp");
    // An empty log is stricter than looking for no play: a fade or a volume change would also be
    // heard.
    EXPECT_TRUE(gametest::since(m).empty());
    EXPECT_EQ(sfx::paramem, sfx::sound("T_music_Camp"));
    // A landing loads the bank again: the camp's music is a new sound and starts again.
    sfx::switchToBank(sfx::Bank::Trias);
    sfx::ensureMusic("T_music_Camp");
    // The restart takes the other channel of the music pair, as any change of music does.
    EXPECT_TRUE(find(m, "play", 1));
}

// The stash is keyed by name, and the tear-down reaches pending plays through it, so each kind of
// delayed work needs a key of its own. The third case shows that an effect given zeros for its
// times is still queued and not played at once.
TEST_F(SoundService, DelayedPlaysAreStashedUnderTheirOwnNames) {
    struct Case {
        const char* timer;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"voice", [] { sfx::playVoice("line1", 1000); }},
        {"sounddelay", [] { sfx::playSound("coelo1", 1000); }},
        {"delay", [] { sfx::playSoundFade("moteur", -1, 0, 0); }},
        {"shut", [] { sfx::shutVoice(); }},
    };
    sfx::playVoice("line1", 0);  // shutVoice acts once a line has played
    d.advance(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        // Empties the stash before the call, so that the single entry counted below can only come
        // from that call.
        game::main::cancelAllTimers();
        c.call();
        // Stops the test here on a wrong count, because the lookup with brackets further down
        // would itself add an empty entry for a name that is not there.
        ASSERT_EQ(game::main::timerStash.size(), 1u);
        EXPECT_TRUE(game::main::timerStash.count(c.timer));
        EXPECT_TRUE(engine::timer::isActive(game::main::timerStash[c.timer]));
    }
}

// The line is due at 3000 ms and the tear-down comes at 1000 ms. The effects, due at once and at
// 600 ms, get their turn, and the wait afterwards runs to 4000 ms, well past the moment the line
// would have spoken.
TEST_F(SoundService, AQueuedLineIsNeverHeardOnceTheScreenIsLeft) {
    sfx::playVoice("line1", 3000);
    d.advance(500);
    sfx::playSound("coelo1", 0);
    sfx::playSound("posto", 100);
    d.advance(500);
    game::dispose_all::distroy();
    d.advance(3000);
    EXPECT_FALSE(d.played("audio/voix_off/trias/line1.mp3"));
    EXPECT_TRUE(d.played("audio/trias/sfx/coelo1.mp3"));
}

// Every pending delayed play stays within the tear-down's reach, however many
// plays followed it under the same stash name.
TEST_F(SoundService, NoDelayedPlayOutlivesItsScreen) {
    struct Case {
        const char* name;
        // Runs when its row is reached, so that its delays count from there and not from the
        // building of the table.
        std::function<void()> queue;
        std::vector<const char*> unheard;
    };
    const Case cases[] = {
        {"a splash of fifteen effects, then a line",
         [] {
             // Due from 200 to 340 ms, all after the tear-down at 100 ms. They share one stash
             // name as their stem, so a play that simply overwrote the entry before it would leave
             // fourteen timers out of reach.
             for (int i = 0; i < 15; ++i) sfx::playSound(i % 2 ? "coelo1" : "posto", 200 + 10 * i);
             sfx::playVoice("line1", 1500);
         },
         {"audio/trias/sfx/coelo1.mp3", "audio/trias/sfx/posto.mp3", "audio/voix_off/trias/line1.mp3"}},
        {"two lines queued one after the other",
         [] {
             // Both lines are due within the 3000 ms waited after the tear-down, so a timer of
             // line1 lost when line2 is queued would show as a play.
             sfx::playVoice("line1", 800);
             sfx::playVoice("line2", 1500);
         },
         {"audio/voix_off/trias/line1.mp3", "audio/voix_off/trias/line2.mp3"}},
        {"two repeated effects",
         [] {
             sfx::playSoundFade("moteur", -1, 0, 0);
             sfx::playSoundFade("alarm", 2, 0, 0);
         },
         {"audio/trias/sfx/moteur.mp3", "audio/trias/sfx/alarm.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows reuse files, line1 for one, so plays are counted from this mark on and not from
        // the launch.
        size_t m = mark();
        c.queue();
        d.advance(100);
        game::dispose_all::distroy();
        d.advance(3000);
        for (const char* file : c.unheard) EXPECT_EQ(gametest::plays(m, file), 0) << file;
    }
}

// Delayed plays that have happened leave nothing behind in the stash.
TEST_F(SoundService, PlaysThatHaveHappenedLeaveTheStash) {
    // Counts by prefix because a map holds one entry per key: fifteen plays pending together need
    // fifteen keys that share this beginning.
    auto soundEntries = [] {
        return std::count_if(game::main::timerStash.begin(), game::main::timerStash.end(),
                             [](const auto& e) { return e.first.starts_with("sounddelay"); });
    };
    for (int i = 0; i < 15; ++i) sfx::playSound("coelo1", 100);
    EXPECT_EQ(soundEntries(), 15);
    // All fifteen were due at 100 ms, so they have played by now.
    d.advance(500);
    sfx::playSound("posto", 100);
    // Counted after the next play has been queued, so the check holds whether spent entries are
    // dropped when they fire or when the next play arrives. Without that, the stash would grow
    // with each effect: 16 here in place of 1.
    EXPECT_EQ(soundEntries(), 1);
    d.advance(500);
    // Counted over the whole log: sharing a stem must not make one pending play cancel another.
    EXPECT_EQ(gametest::plays(0, "audio/trias/sfx/coelo1.mp3"), 15);
}

TEST_F(SoundService, TheVoiceInPlayStopsWhenTheNextLineStartsNotWhenItIsQueued) {
    audio::setSilentMs(10000);
    size_t m = mark();
    // No voice has played yet, so this must neither touch the channel nor stash a timer that could
    // later cut the first line.
    sfx::shutVoice();  // before the first line: nothing at all
    EXPECT_TRUE(gametest::since(m).empty());
    EXPECT_TRUE(game::main::timerStash.count("shut") == 0);

    sfx::playVoice("line1", 0);
    d.advance(20);
    EXPECT_EQ(gametest::playing(5), "audio/voix_off/trias/line1.mp3");
    EXPECT_NEAR(audio::getVolume(5), 1, 1e-6) << "the first line at the voice volume";
    sfx::playVoice("line2", 1000);
    // About 520 ms in: line2 is queued for about 1020 ms, and queuing it must not have cut line1.
    d.advance(500);
    EXPECT_EQ(gametest::playing(5), "audio/voix_off/trias/line1.mp3");
    // About 1120 ms in, just past the due time of line2, which has taken over channel 5.
    d.advance(600);
    EXPECT_EQ(gametest::playing(5), "audio/voix_off/trias/line2.mp3");
    // The hand-over silences the old line, so the volume is checked again: a new line left at the
    // lowered volume would play unheard.
    EXPECT_NEAR(audio::getVolume(5), 1, 1e-6);
}

// The tear-down leaves channel 5 at volume 0 and not just stopped. Starting a line therefore has
// to raise the volume again, or the next screen's voice would play in silence.
TEST_F(SoundService, AfterTheTearDownTheVoiceChannelStaysSilentUntilTheNextLine) {
    sfx::playVoice("line1", 0);
    d.advance(20);
    game::dispose_all::distroy();
    d.advance(100);
    EXPECT_NEAR(audio::getVolume(5), 0, 1e-6);
    sfx::playVoice("line2", 0);
    d.advance(40);
    EXPECT_EQ(gametest::playing(5), "audio/voix_off/trias/line2.mp3");
    EXPECT_NEAR(audio::getVolume(5), 1, 1e-6);
}

// Follows channel 10 through a counted loop, a replacement and an endless loop, in that order on
// one driver, so each part starts from what the one before left.
TEST_F(SoundService, TheRepeatedEffectOnChannel10) {
    // A counted loop ends by itself, then channel 10 fades out over the given time.
    d.box("pref")->set("sound", 0.8);
    size_t m = mark();
    sfx::playSoundFade("moteur", 1, 500, 1000);
    // The start is delayed: still silent at 250 ms, playing at 350 ms.
    d.advance(250);
    EXPECT_FALSE(audio::isChannelPlaying(10));
    d.advance(100);
    EXPECT_TRUE(audio::isChannelPlaying(10));
    auto volume = find(m, "volume", 10);
    ASSERT_TRUE(volume);
    // The volume comes from the "sound" value set in the pref box above, not from a fixed 1.
    EXPECT_NEAR(volume->volume, 0.8, 1e-6);
    // Marked again so that the fade found below belongs to the end of the loop and not to the
    // start of the play.
    m = mark();
    // Two lengths of a silent sound are enough for a loop count of 1 to run out.
    d.advance(2 * audio::silentMs());
    EXPECT_FALSE(audio::isChannelPlaying(10));
    auto fade = find(m, "fadeOut", 10);
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->ms, 1000);

    // A new play on channel 10 is not faded by the end of the one it replaced.
    sfx::playSoundFade("moteur", -1, 0, 700);
    d.advance(400);
    // Replaces the endless motor while it is playing. Its end must not be taken for the end of the
    // sound now on the channel.
    sfx::playSoundFade("alarm", -1, 0, 700);
    d.advance(400);
    EXPECT_EQ(gametest::playing(10), "audio/trias/sfx/alarm.mp3");
    // Longer than the 700 ms fade, so a fade begun by the replaced sound would have emptied the
    // channel by now.
    d.advance(1000);
    EXPECT_EQ(gametest::playing(10), "audio/trias/sfx/alarm.mp3");

    // An endless loop stops with the next tear-down.
    game::dispose_all::distroy();
    d.advance(40);
    EXPECT_FALSE(audio::isChannelPlaying(10));
}

TEST_F(SoundService, EffectsAndClicksTakeTheirChannels) {
    audio::setVolume(0.2, 12);  // a screen lowered an effect channel
    sfx::playSound("coelo1", 0);
    // Checked with no time passed: the volumes are restored by the call itself, even when the
    // sound is given a delay of 0.
    EXPECT_NEAR(audio::getVolume(12), 1, 1e-6) << "playSound restores channels 7 to 32";
    d.advance(20);
    auto m = mark();
    sfx::playSound("posto", 0);
    sfx::playPal("but_percu10");
    d.advance(20);
    // Stays 0 when no play of that file is logged, which then fails the comparison with 11.
    int effect = 0;
    for (auto& e : gametest::since(m))
        if (e.op == "play" && e.file == "audio/trias/sfx/posto.mp3") effect = e.channel;
    // Channels 1 to 10 are reserved, so an effect that asks for no channel gets 11 or above.
    EXPECT_GE(effect, 11);
    EXPECT_TRUE(d.played("audio/interface/sfx/but_percu10.mp3", 7));
}

// Screens may ask for sounds whose bank has been released, so each way of playing must accept an
// empty field, an unknown name and an empty name without starting anything.
TEST_F(SoundService, AFieldThatHoldsNothingPlaysNothing) {
    sfx::disposeTrias();
    size_t m = mark();
    sfx::playMusic("T_music_Camp");
    sfx::playAmbient("T_camps");
    sfx::playAmbientFull("never_loaded");
    sfx::playSound("tyran_jeu_end", 0);
    sfx::playSoundFade("alarm", -1, 0, 0);
    sfx::playPal("");
    sfx::playVoice("volcan1", 0);
    d.advance(500);
    for (auto& e : gametest::since(m)) EXPECT_NE(e.op, "play") << e.file;
    // The toggle may move only when something plays. If it moved for an empty field, the next
    // music would start on the channel already in use and fade the silent one.
    EXPECT_TRUE(sfx::switch_) << "the music toggle did not move";
}

// Both plays are queued while their fields still hold sounds and come due at 500 ms, after the
// release. A sound that was valid when queued must not be played once it has been released.
TEST_F(SoundService, ADelayedPlayOfAReleasedFieldPlaysNothing) {
    sfx::loadSound("volcan1", "audio/voix_off/trias/volcan1.mp3");
    sfx::playVoice("volcan1", 500);
    sfx::playSound("posto", 500);
    sfx::disposeTrias();
    d.advance(1000);
    EXPECT_FALSE(d.played("audio/voix_off/trias/volcan1.mp3"));
    EXPECT_FALSE(d.played("audio/trias/sfx/posto.mp3"));
}

// Pins which file each field loads and whether it is streamed. Names can't be derived from each
// other: the field woosh loads whoosh.mp3, and the Trias bank takes branche from the jura folder.
TEST_F(SoundService, BanksKeepTheirFieldsAndFiles) {
    struct Case {
        sfx::Bank bank;
        const char* field;
        const char* file;
        bool stream;
    };
    using B = sfx::Bank;
    const Case cases[] = {
        {B::Manoir, "manoir_labo", "audio/interface/manoir_labo.mp3", true},
        {B::Manoir, "paravent", "audio/interface/sfx/paravent.mp3", false},
        {B::Trias, "T_music_Camp", "audio/trias/music_camp.mp3", true},
        {B::Trias, "T_camps", "audio/trias/ambiant_camp.mp3", true},
        {B::Trias, "branche", "audio/jura/sfx/branche.mp3", false},
        {B::Trias, "openwall", "audio/interface/sfx/openwall.mp3", false},
        {B::Jura, "woosh", "audio/jura/sfx/whoosh.mp3", false},
        {B::Jura, "stegohit", "audio/jura/sfx/stego_hit.mp3", false},
        {B::Jura, "stegofight_ambiant", "audio/jura/ambiant_stegofight.mp3", true},
        {B::Jura, "chute", "audio/jura/sfx/chute.mp3", true},
        {B::Cretace, "T_ambiant", "audio/cretace/C_tyran_indice.mp3", true},
        {B::Cretace, "utah_cri", "audio/cretace/sfx/utah.mp3", false},
        {B::Cretace, "pterano", "audio/cretace/sfx/pterano.mp3", true},
        {B::Cretace, "eruption", "audio/trias/sfx/eruption.mp3", false},
        {B::Cretace, "C_explo3", "audio/cretace/C_explo_ambiant3.mp3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Loads without releasing the banks before it, so a field that several banks share must
        // come out right whichever of them is already in memory.
        sfx::load(c.bank);
        EXPECT_TRUE(sfx::isLoaded(c.bank));
        // Stops here on an empty field, so that fileOf is not asked about a sound that does not
        // exist.
        ASSERT_TRUE(sfx::sound(c.field));
        EXPECT_EQ(audio::fileOf(sfx::sound(c.field)), c.file);
        EXPECT_EQ(sfx::isStream(c.field), c.stream);
    }
    // The interface bank, with its renamed files.
    EXPECT_EQ(audio::fileOf(sfx::sound("sommaire")), "audio/interface/music_sommaire.mp3");
    EXPECT_EQ(audio::fileOf(sfx::sound("market")), "audio/interface/market_theme.mp3");
    EXPECT_EQ(audio::fileOf(sfx::sound("findDino")), "audio/interface/sfx/find_dino.mp3");
    EXPECT_TRUE(sfx::isStream("music_brief"));
    EXPECT_FALSE(sfx::isStream("win_medaille"));
}

TEST_F(SoundService, AReleaseTakesItsBankAndItsScreensLinesAndKeepsTheRest) {
    struct Case {
        sfx::Bank bank;
        // The kept list matters as much as the released one: a release that takes too much would
        // silence the screens that follow.
        std::vector<const char*> released, kept;
    };
    using B = sfx::Bank;
    // A release is not the exact reverse of its load. Releasing Trias leaves openwall and
    // brachio3, which go with Manoir and Jura; releasing Jura leaves stego2, and releasing Cretace
    // leaves star.
    const Case cases[] = {
        {B::Manoir, {"manoir_couloir", "paravent", "openwall", "machine_brief3", "rob_machinebrief"}, {"interface"}},
        {B::Trias,
         {"T_music_Camp", "coelo1", "alarm", "t_explo2_2", "rob_ssmarin"},
         {"branche", "brachio3", "roc1", "roc2", "coelo2", "openwall", "incent"}},
        {B::Jura, {"chute", "water", "flight", "star", "brachio3", "stego", "lab_minicarte", "oeuf"}, {"stego2", "incent"}},
        {B::Cretace, {"pipe_music", "birth", "eruption", "cri_stego2", "robpipe", "utah"}, {"star", "star_ptero", "land1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bank));
        // Bank and lines are loaded afresh in each round, so what an earlier release took is back
        // before the next one is judged.
        sfx::load(c.bank);
        // Lines that screens load themselves.
        for (const char* line : {"machine_brief3", "rob_machinebrief", "t_explo2_2", "rob_ssmarin", "stego", "lab_minicarte",
                                 "oeuf", "robpipe", "utah", "incent", "stego2", "land1"})
            sfx::loadSound(line, std::string("audio/voix_off/") + line + ".mp3");
        sfx::dispose(c.bank);
        EXPECT_FALSE(sfx::isLoaded(c.bank));
        for (const char* f : c.released) EXPECT_FALSE(sfx::sound(f)) << f;
        for (const char* f : c.kept) EXPECT_TRUE(sfx::sound(f)) << f;
    }
}

// The music toggle puts T_music_Camp on 2 and then interface on 1. T_explo lands on 4, since
// playAmbientFull starts its own turn there. At the release channel 4 plays a Trias sound and
// channel 1 does not.
TEST_F(SoundService, AReleasedBankStopsItsSoundsFirst) {
    sfx::playMusic("T_music_Camp");
    sfx::playAmbient("T_camps");
    sfx::playMusic("interface");
    d.advance(600);
    sfx::playAmbientFull("T_explo");
    d.advance(20);
    ASSERT_TRUE(audio::isChannelPlaying(4));
    sfx::disposeTrias();
    // No time is advanced after the release, so the channel must be stopped at once and not left
    // to a fade that would outlive its sound.
    EXPECT_FALSE(audio::isChannelPlaying(4));
    EXPECT_TRUE(audio::isChannelPlaying(1)) << "the interface music plays on";
}

TEST_F(SoundService, ALandingKeepsOneEraBank) {
    // With the Trias bank from the set-up this makes two era banks in memory, so the switch has to
    // release both and not just the latest.
    sfx::load(sfx::Bank::Manoir);
    sfx::switchToBank(sfx::Bank::Jura);
    EXPECT_FALSE(sfx::memsoundManoir || sfx::memsoundTrias || sfx::memsoundCretace);
    EXPECT_TRUE(sfx::memsoundJura);
    sfx::switchToBank(sfx::Bank::Cretace);
    EXPECT_FALSE(sfx::memsoundJura);
    EXPECT_TRUE(sfx::memsoundCretace);
    // Keeps the old sound to compare with: landing again in the same era must give a new one,
    // which is what makes ensureMusic start the era's music over.
    auto before = sfx::sound("pipe_music");
    sfx::switchToBank(sfx::Bank::Cretace);
    EXPECT_TRUE(sfx::memsoundCretace);
    EXPECT_NE(sfx::sound("pipe_music"), before) << "loaded again";
}

TEST_F(SoundService, SwitchingTheSoundOnRestoresEveryVolume) {
    // Three ways a volume can be down: the master on channel 0, a faded voice channel and a
    // lowered effect channel. One init has to bring them all back.
    audio::setVolume(0, 0);
    audio::fadeOut(5, 0);
    audio::setVolume(0.1, 20);
    d.box("pref")->set("master", 1);
    sfx::init();
    EXPECT_NEAR(audio::getVolume(0), 1, 1e-6);
    EXPECT_NEAR(audio::getVolume(5), 1, 1e-6);
    EXPECT_NEAR(audio::getVolume(20), 1, 1e-6);
    // Music returns to its saved level of 0.3, not to full volume like the voice and the effects.
    EXPECT_NEAR(audio::getVolume(1), 0.3, 1e-6);
}
