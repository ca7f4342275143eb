/*
 * Builds the race screen and turns the decisions of a separate run object into pictures, sounds
 * and physics. new_() makes one Race, lays out its layers from back to front, then wires up the
 * timers, touches, collision listener and per-frame slots. Each frame gives the run the elapsed
 * time and applies what it answers: new rocks, a voice line, positions, an end. Touches and rock
 * contacts go the other way, into the run, which decides whether they count. A jump is real
 * physics: the child's skeleton copies a body that hangs from a movable anchor. At the end,
 * endRun() unhooks the slots before it opens a result panel.
 */
#include "game/cretace/cre_tyran.hpp"

#include <array>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/pterosaur_sheet.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/star_record.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/cre_tyranEnd.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_tyran {

namespace {

namespace sfx = interface::sfx;
namespace audio = engine::audio;
namespace particles = engine::particles;
namespace physics = engine::physics;
namespace transition = engine::transition;
namespace weather = common::weather;
namespace run = tyran_run;
using common::explore::Skeleton;
using common::kit::movedTo;
using common::kit::Picture;
using common::kit::place;
using common::kit::stashTimer;
using common::kit::stashTransition;
using common::kit::Zone;
using engine::Easing;

// The scene, back to front. Each strip has two copies, at x 1024 and 3072.
constexpr Picture sky[2] = {{"p20_background", "images/cretace/p20_background.jpg", 2052, 1200, 1024, 546},
                            {"p20_background", "images/cretace/p20_background.jpg", 2052, 1245, 3072, 546}};
constexpr Picture backTrees{"p20_back_arbres", "images/cretace/p20_back_arbres.png", 2055, 1300, 1024, 650};
// Starts out of sight on the left; from the first frame on, its x comes from the run.
constexpr Skeleton tyrannosaur{tyrannosaurName, -500, 1500, 1.2f, 1.2f, "animation", nullptr};
constexpr float dustY = 1200;
constexpr Picture ferns{"p20_middle_fougere", "images/cretace/p20_middle_fougere.png", 2052, 363, 1024, 1167};
// The pterosaurs' layer lies here.
constexpr Picture starFlash{"p1_star", "images/cretace/p1_star.png", 158, 154, 0, 0, 0};
constexpr Picture bigTrees[2] = {{"p20_arbre_2", "images/cretace/p20_arbre_2.png", 477, 1404, 373, 702},
                                 {"p20_arbre_1", "images/cretace/p20_arbre_1.png", 522, 1406, 1496, 701}};
constexpr Picture foreground[2] = {
    {"p20_fougere_1erplan", "images/cretace/p20_fougere_1erplan.png", 2080, 217, 1024, 1282},
    {"p20_fougere_1erplan", "images/cretace/p20_fougere_1erplan.png", 2055, 217, 3072, 1282}};
// The rocks' layer lies here, then the child.
constexpr Skeleton child{kidName, 800, 1410, 1, 1, "run", nullptr, 1, "data/kid"};
constexpr Picture ground{"p20_sol_pierre", "images/cretace/p20_sol_pierre.png", 2050, 100, 1024, 1340};
// Rests transparent at a fifth of its size; hit() grows it and brings it back to exactly this
// state.
constexpr Picture hitFlash{"p7_hitstar", "images/jurassique/p7_hitstar.png", 387, 334, 0, 0, 0, 0.2f, 0.2f};
constexpr Picture hand{"icon_hand", "images/interface/icon_hand.png", 153, 153, 650, 1200, 0, 0.8f, 0.8f, 60};
constexpr float leavesX = 800, leavesY = 1300;

// The strips as the run scrolls them, with their copies' pictures.
struct StripRow {
    run::Strip strip;
    Picture first, second;
};
// new_() takes these rows by position (0 sky, 1 back trees, 2 ferns, 3 foreground, 4 ground), so a
// change of order here must be made there too.
constexpr StripRow stripRows[] = {
    {run::Sky, sky[0], sky[1]},
    {run::BackTrees, backTrees, movedTo(backTrees, 3072, backTrees.y)},
    {run::Ferns, ferns, movedTo(ferns, 3072, ferns.y)},
    {run::Foreground, foreground[0], foreground[1]},
    {run::Ground, ground, movedTo(ground, 3072, ground.y)},
};

// Rocks: spawned at (2400, 1280) with a circle of their picture's radius.
struct RockRow {
    Picture picture;
    float radius;
};
// Indexed by the run's picture number less one, so picture 1 is the first row. All share one name,
// by which the collision listener knows a rock from other bodies.
constexpr RockRow rocks[run::rockPictures] = {
    {{rockName, "images/cretace/p20_rock_1.png", 200, 200, 2400, 1280}, 100},
    {{rockName, "images/cretace/p20_rock_2.png", 200, 200, 2400, 1280}, 100},
    {{rockName, "images/cretace/p20_rock_3.png", 240, 240, 2400, 1280}, 120},
    {{rockName, "images/cretace/p20_rock_4.png", 270, 270, 2400, 1280}, 135},
};
// Compared with a rock's centre: at -150 even the largest circle, of radius 135, ends at x -15.
constexpr float rockGoneLeftOf = -150;

// The top bar, hanging from the visible top edge.
constexpr Picture barBack{"p20_bar_fond", "images/cretace/p20_bar_fond.png", 512, 164, 280, 90};
constexpr Zone lifeBar{210, 80, 300, 15};
constexpr engine::Color green{0, 255, 0, 250};
constexpr Picture track{"p20_progressbar", "images/cretace/p20_progressbar.png", 759, 203, 1655, 90};
constexpr Picture kidIcon{"kid", "images/cretace/kid.png", 50, 53, 1315, 70, 1, 1.3f, 1.3f};
// Distance the icon covers on the track over a whole run: from 1315 at progress 0 to 1835 at
// progress 1.
constexpr float iconRun = 520;
constexpr float starCountX = 1925, starCountY = 99;
constexpr float recordX = 1928, recordWideX = 1918, recordY = 52;  // one digit, then two or more
constexpr engine::Color recordColor{202, 82, 35, 255};

// Physics: the child hangs 315 units under the jump anchor and never turns.
constexpr float gravityY = 30;
// Left, top, width and height: its centre is (800, 1190), which is 315 below the anchor's at y
// 875.
constexpr Zone kidBody{700, 1050, 200, 280};
constexpr Zone anchor{780, 850, 50, 50};
// The pivot is the centre of the anchor's rectangle: 780 + 25 and 850 + 25.
constexpr float anchorX = 805, anchorY = 875, landedY = 850;
constexpr Zone jumpZone{500, 1020, 580, 320};
// From the body's centre down to the skeleton's origin: 1190 + 220 gives 1410, the y the child is
// placed at.
constexpr float kidBelowBody = 220;

// Jumps.
constexpr double rearmMs = 1560, landMs = 1500, landMoveMs = 100, leavesMs = 1350, footstepFadeMs = 50;

// Skeleton paces: the tyrannosaur at five sixths of its speed, the child at four thirds.
constexpr double tyranPace = 1200, kidPace = 750;
constexpr float runJumpMix = 0.05f;
constexpr double tyranShowsMs = 150;

constexpr double dustEveryMs = 800;
constexpr int dustClouds = 8, leaves = 15;

// The first race's hand.
constexpr double handShowsMs = 600, handPulseMs = 300, handFadeAtMs = 3500, handFadeMs = 1500;
// Start times of the two pulses. One pulse takes 300 ms up and 300 ms down, so the first ends at
// 1200, just as the second begins.
constexpr double handPulses[] = {600, 1200};
constexpr float handBig = 1.3f, handBack = 1;

constexpr double hitSoundMs = 100, lifeBarMs = 500, flashMs = 200;

constexpr const char* courageVoice = "audio/voix_off/generique/game_courage.mp3";
constexpr const char* ouilleVoice = "audio/voix_off/generique/game_ouille.mp3";
constexpr const char* defeatVoice = "audio/voix_off/generique/gen_decept1.mp3";

constexpr common::discovery::Dinosaur tyranRecord{
    "C_tyran", "Tyrannosaurus Rex",
    {.x = 550, .y = 880, .centred = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -40, .moveMs = 4000,
     .fadeOutAfterMs = 3500, .fadeOutMs = 3000, .fadeOutEases = true},
    nullptr};

// The pterosaurs that cross the sky (their touch is set at the build), and
// the insects over the scene on the widest displays.
const weather::Type pterosaurTypes[] = {
    {pterosaurName,
     {.image = {}, .width = 241, .height = 244, .sheet = common::pterosaurs::sheet(common::pterosaurs::mirroredPicture),
      .sequence = common::pterosaurs::flight, .shape = particles::Shape::Line, .radius = 500, .lifeMs = 10000,
      .speed = 300, .speedVariation = 300, .removeOffScreen = false, .alpha = 1, .scale = 1, .scaleVariation = 0.5f}},
};
constexpr weather::Emitter pterosaurEmitters[] = {
    {.name = "E_ptero", .type = pterosaurName, .x = 2050, .y = 500, .direction = 270, .rate = 3, .durationMs = 1000,
     .delayMs = 5000},
};
const weather::Type insectTypes[] = {
    {"insect",
     {.image = "images/jurassique/insect.png", .width = 25, .height = 25, .blend = engine::BlendMode::Add,
      .shape = particles::Shape::Line, .radius = 500, .lifeMs = 10000, .speed = 200,
      .wander = particles::Wander::Ease, .wanderEveryMs = 500, .wanderAngle = 10, .faceMotion = true,
      .removeOffScreen = true, .alpha = 0, .fadeIn = 0.5f, .fadeOut = 0.15f, .fadeOutDelayMs = 5000, .scale = 0.5f,
      .scaleVariation = 0.5f}},
};
constexpr weather::Emitter insectEmitters[] = {
    {.name = "E_insect", .type = "insect", .x = 2036, .y = 500, .direction = 270, .rate = 5, .durationMs = 99999,
     .widerThan = 1024},
};

// What flies off: dust behind the tyrannosaur, leaves where the child lands.
struct Burst {
    Picture picture;
    int count;
    float fromX0, fromX1, fromY0, fromY1;  // start offsets
    float toX0, toX1, toY0, toY1;          // where each flies, from the group
    float turn0, turn1;
    int flyMs0, flyMs1;
    // Scale reached at the end of the flight, on both axes; dust starts at 1.5 and ends at 2.
    float scale;
};
// Clouds fly left and up, measured from a group that follows the tyrannosaur, so those in flight
// move along with it.
constexpr Burst dust{{dustName, "images/cretace/dust.png", 350, 280, 0, 0, 1, 1.5f, 1.5f},
                     dustClouds, -100, 100, 0, 200, -1000, 0, -500, -200, 20, 180, 1000, 1800, 2};
constexpr Burst leafBurst{{leafName, "images/cretace/feuille.png", 14, 25},
                          leaves, -10, 10, 0, 5, -400, 50, -400, -200, 180, 350, 900, 2000, 2};
// Range of the time after which a picture of a burst is removed, counted from its start.
constexpr int lastFadeMs0 = 1800, lastFadeMs1 = 1900;

// The constants of the race being built: the level of the last briefing, the display's width.
run::Tuning raceTuning() {
    return run::tuning(dispose_all::level, engine::device().pixelWidth, dispose_all::spineRes);
}

// All that one race needs between callbacks. The listeners set up in new_() hold it through weak
// pointers and do nothing once it is gone.
struct Race {
    // The run draws its random integers from the device through this function.
    run::Run run{raceTuning(), [](int lo, int hi) { return engine::device().random(lo, hi); }};
    // Subtracted from the system timer, so the run's own clock starts at zero when the scene is
    // built.
    double builtAt = 0;
    // First index is the run::Strip value, second the copy, 0 or 1.
    std::array<std::array<std::shared_ptr<engine::Image>, 2>, run::stripCount> strips;
    std::array<std::shared_ptr<engine::Image>, 2> trees;
    std::shared_ptr<engine::Skeleton> tyrano, kid;
    // The rocks' group must hold nothing but rocks: removePassedRocks() removes any child that is
    // far enough left.
    engine::GroupPtr dust, pterosaurs, rocks, leaves, labels;
    std::shared_ptr<engine::Image> starFlash, hitFlash, icon;
    std::shared_ptr<engine::Rect> life, kidBody, anchor, jumpZone;
    std::shared_ptr<engine::Text> starCount;
    // Kinematic while the child runs, dynamic from a jump to its landing.
    physics::Body anchorBody;
    // False from a jump until its re-arm timer, and for good once the run has ended.
    bool armed = true;
    int bursts = 0;  // names the stashed transitions of the bursts in turn
};

// The two overloads are chosen by argument type, so pass two floats or two ints; a mixed pair is
// ambiguous and does not compile.
float between(float lo, float hi) { return lo + static_cast<float>(engine::device().random()) * (hi - lo); }
int between(int lo, int hi) { return engine::device().random(lo, hi); }

// One burst of pictures from the group's origin: each flies off, turns,
// grows and fades out (out-quadratic), then fades to nothing and goes.
void burst(const engine::GroupPtr& group, const Burst& b, int& bursts) {
    // The last digit alternates, so two bursts in a row never share transition names: a cloud
    // numbered 3 is dust0_3 in one and dust1_3 in the next.
    const std::string key = std::string(b.picture.name) + std::to_string(bursts++ % 2);
    for (int i = 0; i < b.count; ++i) {
        auto p = place(group, movedTo(b.picture, between(b.fromX0, b.fromX1), between(b.fromY0, b.fromY1)));
        // Leaves fly in front of the jump zone and must not take the touches meant for it.
        p->hitTestable = false;
        const std::string name = key + "_" + std::to_string(i);
        stashTransition(name, p, {.x = between(b.toX0, b.toX1), .y = between(b.toY0, b.toY1), .xScale = b.scale,
                                  .yScale = b.scale, .rotation = between(b.turn0, b.turn1), .alpha = 0,
                                  .time = static_cast<double>(between(b.flyMs0, b.flyMs1)),
                                  .transition = Easing::OutQuad});
        // The callback holds the picture weakly: it does not keep it alive, and does nothing if it
        // has already gone.
        std::weak_ptr<engine::Image> w = p;
        // Starts together with the flight, not after it. What matters is its end, 1800 ms at the
        // earliest, when a dust cloud's flight of at most 1800 ms is over and the picture can go.
        stashTransition(name + "_fin", p, {.alpha = 0, .time = static_cast<double>(between(lastFadeMs0, lastFadeMs1)),
                                           .onComplete = [w] {
                                               if (auto q = w.lock()) q->removeSelf();
                                           }});
    }
}

// Reads the record once, while the bar is built, so the number on show is the one from before this
// race. A record of 9 sits at x 1928, one of 10 ten units further left to make room for the second
// digit.
void showRecord(const engine::GroupPtr& bar) {
    const int record = common::star_record::saved("high_tyran");
    auto t = engine::display::newText(bar, std::to_string(record), record >= 10 ? recordWideX : recordX, recordY,
                                      "Helvetica", 30);
    t->name = recordName;
    t->fill = recordColor;
}

void spawn(Race& r, const run::Rock& rock) {
    const RockRow& row = rocks[rock.picture - 1];
    auto img = place(r.rocks, row.picture);
    // Kinematic, so gravity does not pull the rock down: it keeps its height and the speed given
    // below.
    auto body = physics::addBody(img, physics::BodyType::Kinematic, {physics::Fixture::circle(row.radius)});
    body.setLinearVelocity(-rock.speed, 0);
}

void removePassedRocks(Race& r) {
    // Collected first and removed afterwards, so the group's list does not change while it is
    // being walked.
    std::vector<engine::ObjPtr> gone;
    for (const auto& rock : r.rocks->children())
        if (rock->x < rockGoneLeftOf) gone.push_back(rock);
    for (const auto& rock : gone) rock->removeSelf();
}

// The end of the run, in the frame that ends it: everything stops and the
// stars are saved before the panel opens over the frozen race.
void endRun(Race& r, run::End end) {
    // The dust timer repeats and would go on puffing behind the panel.
    engine::timer::cancel(main::timerStash["dust"]);
    if (end == run::End::Lost) {
        sfx::playVoice("decept1");
    }
    // These slots carry the frame work, both skeletons' animation and the collision listener.
    // frame() itself runs from the first one, which is why it returns straight after this
    // function.
    for (auto* slot : {&main::main, &main::spine_go, &main::spine_go2, &main::Collision}) slot->clear();
    // A re-arm timer still pending from the last jump cannot undo this, as it asks the run whether
    // it is over.
    r.armed = false;
    r.pterosaurs->isVisible = false;
    r.kid->isVisible = false;
    r.rocks->isVisible = false;
    physics::pause();
    if (end == run::End::Won) {
        // Settled before the panel opens, because the victory panel's star lines refer to these
        // same two keys.
        common::star_record::settleWin("countTyran", "high_tyran", r.run.stars());
        cre_tyranEnd::popWin();
    } else {
        auto game = engine::Box::open("game");
        // A lost race stores its star count but leaves the record key alone.
        game->set("countTyran", r.run.stars());
        game->save();
        cre_tyranEnd::popLoose();
    }
}

// Advances the run by one frame and copies its state to the screen. The end is tested before the
// icon and the strips move, so in the last frame they stay where the previous one left them.
void frame(Race& r) {
    particles::update();
    // Time since the build: built at 5000, a frame at 6500 passes 1500.
    const run::Frame f = r.run.frame(engine::systemTimer() - r.builtAt);
    for (const auto& rock : f.rocks) spawn(r, rock);
    r.tyrano->x = r.run.tyranX();
    if (f.courage) {
        sfx::playVoice("courage");
    }
    if (f.end != run::End::None) {
        endRun(r, f.end);
        return;
    }
    // Halfway through, the icon stands at 1315 + 260 = 1575.
    r.icon->x = kidIcon.x + iconRun * r.run.progress();
    for (int s = 0; s < run::stripCount; ++s) {
        const auto& copies = r.run.strip(static_cast<run::Strip>(s));
        r.strips[static_cast<size_t>(s)][0]->x = copies.x[0];
        r.strips[static_cast<size_t>(s)][1]->x = copies.x[1];
    }
    for (int i = 0; i < 2; ++i) r.trees[static_cast<size_t>(i)]->x = r.run.treeX(i);
    removePassedRocks(r);
}

// Runs shortly before the landing: the footsteps, which kept looping in silence during the jump,
// become audible again.
void leafBurstNow(Race& r) {
    audio::fade(footstepsChannel, footstepFadeMs, 1);
    r.leaves->toFront();
    burst(r.leaves, leafBurst, r.bursts);
}

void land(Race& r) {
    // The speed must be cleared, since a kinematic body keeps the one it has and the child would
    // drift on.
    r.anchorBody.setLinearVelocity(0, 0);
    r.anchorBody.setType(physics::BodyType::Kinematic);
    // A jump need not end exactly where it began; this brings the anchor to one fixed height, so
    // that errors do not add up from jump to jump.
    stashTransition("anchor", r.anchor, {.y = landedY, .time = landMoveMs, .transition = Easing::OutQuad});
}

// Throws the anchor upward; the child's body follows through the joint, and the skeleton follows
// that body. The landing is set by a timer, not by contact with the ground. Both arguments are the
// same race: the shared pointer is there for the delayed callbacks.
void jump(Race& r, const std::shared_ptr<Race>& self) {
    // Touches in mid-air or after the end are dropped, not kept for later.
    if (!r.armed || r.run.over()) return;
    r.armed = false;
    // The run is asked when the timer fires, not now, because it may end during the jump.
    stashTimer("rearm", rearmMs, common::later(self, [](Race& r) { r.armed = !r.run.over(); }));
    // Faded to silence rather than stopped, so the loop needs no restart on landing.
    audio::fade(footstepsChannel, footstepFadeMs, 0);
    sfx::playSound("fastWoosh");
    r.kid->setAnimation("jump", false);
    // Queued behind the single jump, so the run cycle resumes by itself.
    r.kid->addAnimation("run", true);
    // Must come before the impulse: a kinematic body answers neither to impulses nor to gravity.
    r.anchorBody.setType(physics::BodyType::Dynamic);
    r.anchorBody.setFixedRotation(true);
    // Negative is up, as y grows downward.
    r.anchorBody.applyLinearImpulse(0, -r.run.tuning().jumpImpulse);
    stashTimer("feuilles", leavesMs, common::later(self, leafBurstNow));
    stashTimer("atterrit", landMs, common::later(self, land));
}

void hit(Race& r, const engine::ObjPtr& rock) {
    // The run decides whether this contact counts; if not, there is no sound, flash or change to
    // the bar.
    if (!r.run.hit()) return;
    sfx::playSound("stone_hit", hitSoundMs);
    // The cry is heard for about one counted hit in two.
    if (between(1, 2) == 1) {
        sfx::playVoice("ouille");
    }
    // Goes to the share of life left, not down by a step, so a hit during the previous animation
    // still ends at the right width: a share of 0.5 shows 150 of the 300 units.
    transition::to(r.life, {.xScale = r.run.lifeShare(), .time = lifeBarMs, .transition = Easing::OutQuad});
    // The flash appears in the child's column, at the height of the rock that struck.
    r.hitFlash->x = r.kidBody->x;
    r.hitFlash->y = rock->y;
    transition::to(r.hitFlash, {.xScale = 0.7f, .yScale = 0.7f, .rotation = 180, .alpha = 1, .time = flashMs,
                                .transition = Easing::InExpo});
    // Waits for the growth to finish, then returns the flash to its resting scale, angle and
    // transparency; the whole flash takes 400 ms.
    transition::to(r.hitFlash, {.xScale = hitFlash.xScale, .yScale = hitFlash.yScale, .rotation = 0, .alpha = 0,
                                .time = flashMs, .delay = flashMs, .transition = Easing::InExpo});
}

// A touch that ends on a pterosaur: a star, and the pterosaur shoots away
// to the upper left; touched again, it scores again.
bool touchPterosaur(Race& r, particles::Particle& p, const engine::TouchEvent& e) {
    // Earlier phases are claimed but score nothing, so one press gives at most one star.
    if (e.phase != engine::Phase::Ended) return true;
    if (!r.run.addStar()) return true;
    sfx::playSound("star_ptero");
    auto& star = *r.starFlash;
    // Transitions left from a previous star would otherwise keep moving and fading the one shown
    // now.
    transition::cancel(r.starFlash);
    star.x = e.x;
    star.y = e.y;
    star.alpha = 1;
    star.rotation = 0;
    transition::to(r.starFlash, {.y = e.y - 100, .rotation = 180, .time = 500, .transition = Easing::OutQuad});
    // The star stays opaque for the first half of its 500 ms rise and fades over the second.
    transition::to(r.starFlash, {.alpha = 0, .time = 250, .delay = 250, .transition = Easing::OutQuad});
    // Added to the present velocity, so another touch on the same pterosaur makes it faster still.
    p.vx -= 400;
    p.vy -= 700;
    r.starCount->setText(std::to_string(r.run.stars()));
    return true;
}

void firstRaceHand(const std::shared_ptr<engine::Image>& h) {
    // A missing entry reads as 0. The mark is saved at once, before the hand is seen, so leaving
    // the race early does not bring it back next time.
    if (main::pref->num("memTyran", 0) != 0) return;
    main::pref->set("memTyran", 1);
    main::pref->save();
    // No duration, just a delay: the hand appears in one step at 600 ms.
    stashTransition("hand", h, {.alpha = 1, .time = 0, .delay = handShowsMs});
    for (size_t i = 0; i < std::size(handPulses); ++i) {
        const std::string n = "hand_pulse" + std::to_string(i);
        stashTransition(n, h, {.xScale = handBig, .yScale = handBig, .time = handPulseMs, .delay = handPulses[i],
                               .transition = Easing::OutQuad});
        // Returns to 1, not to the 0.8 the hand is placed at, so it stays a little larger after
        // the first pulse.
        stashTransition(n + "_back", h, {.xScale = handBack, .yScale = handBack, .time = handPulseMs,
                                         .delay = handPulses[i] + handPulseMs, .transition = Easing::OutQuad});
    }
    stashTransition("hand_out", h, {.alpha = 0, .time = handFadeMs, .delay = handFadeAtMs});
}

// The child's body on its jump anchor: a sensor that reports the rocks it meets.
void buildBodies(Race& r, const engine::GroupPtr& root) {
    physics::start();
    physics::setGravity(0, gravityY);
    r.kidBody = common::kit::zone(root, kidBody, kidBodyName);
    // It serves as the body's shape; without listeners it takes no touches from the jump zone
    // around it.
    r.kidBody->clearListeners();
    // Dynamic so that it hangs from the joint and follows the anchor; a sensor so that rocks pass
    // through instead of pushing it.
    physics::addBody(r.kidBody, physics::BodyType::Dynamic, {physics::Fixture{}.material(1.6f, 0.5f, 0.2f).asSensor()});
    r.anchor = common::kit::rect(root, anchor, {}, anchorName);
    r.anchor->alpha = 0;
    // Kinematic at rest, so it bears the child's weight against gravity until jump() makes it
    // dynamic.
    r.anchorBody = physics::addBody(r.anchor, physics::BodyType::Kinematic,
                                    {physics::Fixture{}.material(3, 0.5f, 0.2f).asSensor()});
    auto joint = physics::newPivotJoint(r.anchor, r.kidBody, anchorX, anchorY);
    // Equal limits leave no angle to swing through, so the child stays straight under the anchor.
    joint.setRotationLimits(0, 0);
}

}  // namespace

// The pointer returned refers to the run but shares ownership of the whole Race, so whoever keeps
// it keeps that race in memory.
std::shared_ptr<const tyran_run::Run> currentRun() {
    auto r = common::currentState<Race>();
    return r ? std::shared_ptr<const tyran_run::Run>(r, &r->run) : nullptr;
}

engine::GroupPtr new_() {
    engine::input::setMultitouch(true);
    sfx::ensureMusic("music_game");
    sfx::playAmbient("J_tyran");
    palette_iphone::callpal();
    // The race's three spoken lines are read now: decoding one in the frame
    // of a hit, of the half-time or of the end would take that frame well
    // past its time.
    sfx::loadSound("courage", courageVoice);
    sfx::loadSound("ouille", ouilleVoice);
    sfx::loadSound("decept1", defeatVoice);

    // Creating the state also reads the level and the display width, so both must be settled
    // before this call.
    auto r = common::freshState<Race>();
    const run::Tuning& tuning = r->run.tuning();
    r->builtAt = engine::systemTimer();
    auto root = std::make_shared<engine::Group>();

    // Adds one copy to the scene and files it where frame() looks for it. Later additions lie in
    // front, so the order of the calls below is the order of the layers.
    auto stripPicture = [&](run::Strip s, int copy, const Picture& p) {
        r->strips[static_cast<size_t>(s)][static_cast<size_t>(copy)] = place(root, p);
    };
    stripPicture(run::Sky, 0, stripRows[0].first);
    stripPicture(run::Sky, 1, stripRows[0].second);
    stripPicture(run::BackTrees, 0, stripRows[1].first);
    stripPicture(run::BackTrees, 1, stripRows[1].second);
    Skeleton tyran = tyrannosaur;
    Skeleton kid = child;
    r->tyrano = common::explore::skeleton(root, tyran);
    r->tyrano->isVisible = false;
    stashTimer("tyran", tyranShowsMs, common::later(r, [](Race& r) { r.tyrano->isVisible = true; }));
    // In front of the tyrannosaur but behind the ferns.
    r->dust = engine::display::newGroup(root);
    r->dust->x = tyrannosaur.x;
    r->dust->y = dustY;
    stripPicture(run::Ferns, 0, stripRows[2].first);
    stripPicture(run::Ferns, 1, stripRows[2].second);
    // Behind the big trees, which hide the pterosaurs as they pass.
    r->pterosaurs = engine::display::newGroup(root);
    r->starFlash = place(root, starFlash);
    r->starFlash->hitTestable = false;
    r->trees[0] = place(root, bigTrees[0]);
    r->trees[1] = place(root, bigTrees[1]);
    stripPicture(run::Foreground, 0, stripRows[3].first);
    stripPicture(run::Foreground, 1, stripRows[3].second);
    r->rocks = engine::display::newGroup(root);
    r->kid = common::explore::skeleton(root, kid);
    r->kid->setMixBothWays("run", "jump", runJumpMix);
    stripPicture(run::Ground, 0, stripRows[4].first);
    stripPicture(run::Ground, 1, stripRows[4].second);
    r->hitFlash = place(root, hitFlash);
    r->hitFlash->hitTestable = false;
    auto h = place(root, hand);
    h->hitTestable = false;
    main::icon_hand = h;
    r->labels = engine::display::newGroup(root);

    if (tuning.dust) {
        main::timerStash["dust"] = engine::timer::performWithDelay(
            dustEveryMs, common::later(r, [](Race& r) { burst(r.dust, dust, r.bursts); }), 0);
    }
    // A copy, because the touch handler belongs to this race and the shared table is constant.
    std::vector<weather::Type> pteros(std::begin(pterosaurTypes), std::end(pterosaurTypes));
    for (auto& t : pteros)
        t.settings.onTouch = [w = std::weak_ptr(r)](particles::Particle& p, engine::TouchEvent& e) {
            auto r = w.lock();
            return r ? touchPterosaur(*r, p, e) : false;
        };
    weather::start(r->pterosaurs, {pteros, pterosaurEmitters}, nullptr);
    weather::start(engine::display::newGroup(), {insectTypes, insectEmitters}, nullptr);

    firstRaceHand(h);
    buildBodies(*r, root);
    // Added after the scenery and the child, so that it lies over them.
    r->jumpZone = common::kit::zone(root, jumpZone, jumpZoneName);

    auto bar = engine::display::newGroup(root);
    bar->y = common::fit::topOffset();
    place(bar, barBack);
    r->life = common::kit::rect(bar, lifeBar, green, lifeBarName);
    r->life->setReferencePoint(engine::RefPoint::CenterLeft);  // it shrinks from its left end
    place(bar, track);
    r->icon = place(bar, kidIcon);
    r->starCount = engine::display::newText(bar, "0", starCountX, starCountY, "Helvetica", 42);
    r->starCount->name = starCountName;
    r->starCount->setTextColor(255, 255, 255);
    showRecord(bar);
    r->leaves = engine::display::newGroup(root);
    // The group's origin is the point the leaves fly from; the offsets in leafBurst are relative
    // to it.
    r->leaves->x = leavesX;
    r->leaves->y = leavesY;

    // The tyrannosaur walks from the run's frame work; its slot animates it
    // and keeps the dust at its feet; the child's follows the child's body.
    main::spine_go2.set([w = std::weak_ptr(r), last = std::make_shared<double>(engine::systemTimer())] {
        // The time of the previous call lives in a shared double, so the animation advances by
        // real elapsed time, whatever the frame rate.
        const double now = engine::systemTimer();
        if (auto r = w.lock()) {
            r->tyrano->updateMs(now - *last, tyranPace);
            r->dust->x = r->tyrano->x;
        }
        *last = now;
    });
    main::spine_go.set([w = std::weak_ptr(r), last = std::make_shared<double>(engine::systemTimer())] {
        const double now = engine::systemTimer();
        if (auto r = w.lock()) {
            r->kid->updateMs(now - *last, kidPace);
            r->kid->x = r->kidBody->x;
            // Read from the physics body every frame, which is how the picture rises and falls
            // with a jump.
            r->kid->y = r->kidBody->y + kidBelowBody;
        }
        *last = now;
    });
    // Hooked up near the end, when the pictures and groups that frame() uses all exist.
    main::main.set(common::later(r, frame));
    auto collisions = physics::addCollisionListener([w = std::weak_ptr(r)](const physics::CollisionEvent& e) {
        auto r = w.lock();
        if (!r || e.phase != physics::CollisionPhase::Began) return;
        // The child may be either object of the pair; a pair without him gives null and is
        // ignored.
        const auto& other = e.object1 == r->kidBody ? e.object2 : e.object2 == r->kidBody ? e.object1 : nullptr;
        // The name matters because the anchor has a body too, and meeting it must not cost life.
        if (other && other->name == rockName) hit(*r, other);
    });
    // The slot holds the removal, so that clearing it in endRun() detaches the listener.
    main::Collision.hold([collisions] { collisions.remove(); });

    // The footsteps, heard from the start: the race keeps their channel to
    // itself until a panel or the tear-down, so that no effect brings them
    // back while the child is in the air.
    sfx::holdChannel(footstepsChannel);
    // Whatever the channel was playing is cut first; the steps then loop without end, or the race
    // goes without them if the sound is not there.
    audio::stop(footstepsChannel);
    audio::setVolume(sfx::fxVolume, footstepsChannel);
    if (auto steps = sfx::sound("kid_foot")) audio::play(steps, {footstepsChannel, -1});
    r->jumpZone->onTouch([w = std::weak_ptr(r)](engine::TouchEvent& e) {
        // Jumps as the finger comes down, unlike a pterosaur, which scores when it lifts.
        if (auto r = w.lock(); r && e.phase == engine::Phase::Began) jump(*r, r);
        return true;
    });

    r->tyrano->onTap([w = std::weak_ptr(r)](engine::TapEvent&) {
        if (auto r = w.lock()) common::discovery::recordDinosaur(r->labels, tyranRecord);
        return true;
    });
    return root;
}

}  // namespace game::cretace::cre_tyran
