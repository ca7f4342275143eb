// Skeletons: reading the three export dialects, poses at chosen times, cross-fades,
// the queue, completions and events, placeholders, picture folders and touches.
//
// The fixture "trio" (tests/fixtures/data/trio/trio.json) has three bones: root,
// body (0, 10 from root) and arm (20, 0 from body); a torso picture 40 x 60 standing
// on the body bone and a 10 x 10 hand centred 5 along the arm. "wave" (1 s) holds
// the arm with a stepped key, turns it to 90 at 0.5 s and back at 1 s, slides the
// body 100 to the right and shows the open hand at 0.5 s, with the event "step" at
// 0.5 s. "walk" (2 s) turns the body to 60 with the bezier (0.25, 0, 0.75, 1),
// doubles the arm's width, fades the torso out and puts it in front at 1 s.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/display_internal.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/skeleton.hpp"
#include "engine/skeleton_data.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {

Options fixtureAssets() {
    Options o;
    o.assetsDir = std::string(DINO_TEST_DIR) + "/fixtures";
    return o;
}

// The body's eased turn in "walk" at the linear fractions 0.25 and 0.625 of its
// key span: the bezier (0.25, 0, 0.75, 1) solved for x by hand (bisection), times 60.
constexpr float walkAt05 = 10.941368f;
constexpr float walkAt125 = 39.888414f;

float worldRotation(const Skeleton& sk, int bone) {
    const BoneWorld& w = sk.world()[bone];
    return std::atan2(w.c, w.a) * 180.0f / static_cast<float>(M_PI);
}
float worldScaleX(const Skeleton& sk, int bone) {
    const BoneWorld& w = sk.world()[bone];
    return std::hypot(w.a, w.c);
}

struct SkeletonTest : ::testing::Test {
    TestDriver d{{}, fixtureAssets()};
    void SetUp() override {
        setLogQuiet(true);
        clearLoggedLines();
    }
    void TearDown() override { setLogQuiet(false); }
    std::shared_ptr<Skeleton> make(const std::string& name = "trio", SkeletonOptions o = {}) {
        return newSkeleton(nullptr, name, o);
    }
    static std::vector<Mesh> meshes(const Skeleton& sk) {
        std::vector<Mesh> out;
        sk.buildMeshes(out);
        return out;
    }
    // A group on the stage that counts the taps its children take.
    static GroupPtr tapCounter(int& taps) {
        auto group = display::newGroup();
        group->onTap([&taps](TapEvent&) {
            ++taps;
            return true;
        });
        return group;
    }
    static int linesWith(const std::string& word) {
        int n = 0;
        for (auto& l : loggedLines())
            if (l.find(word) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SkeletonTest, SetupPoseFollowsTheParentsAndDrawsOneQuadPerPicture) {
    auto sk = make();
    ASSERT_TRUE(sk->loaded());
    float x, y;
    ASSERT_TRUE(sk->bonePosition("arm", x, y));
    EXPECT_NEAR(x, 20, 1e-4);
    EXPECT_NEAR(y, -10, 1e-4);  // skeleton y is up, the screen's is down

    auto m = meshes(*sk);
    ASSERT_EQ(m.size(), 2u);  // two textures: no batching across them
    EXPECT_EQ(m[0].texture, "data/trio/torso.png");
    EXPECT_EQ(m[0].blend, BlendMode::Normal);
    ASSERT_EQ(m[0].vertices.size(), 4u);
    ASSERT_EQ(m[0].indices.size(), 6u);
    const float torso[4][4] = {{-20, -10, 0, 1}, {-20, -70, 0, 0}, {20, -70, 1, 0}, {20, -10, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m[0].vertices[i].x, torso[i][0], 1e-4) << i;
        EXPECT_NEAR(m[0].vertices[i].y, torso[i][1], 1e-4) << i;
        EXPECT_EQ(m[0].vertices[i].u, torso[i][2]);
        EXPECT_EQ(m[0].vertices[i].v, torso[i][3]);
    }
    EXPECT_EQ(m[1].texture, "data/trio/hand.png");
    EXPECT_EQ(m[1].blend, BlendMode::Add);
    EXPECT_FLOAT_EQ(m[1].vertices[0].color.r, 255);
    EXPECT_FLOAT_EQ(m[1].vertices[0].color.g, 128);
    EXPECT_FLOAT_EQ(m[1].vertices[0].color.b, 64);

    Bounds b = sk->localBounds();
    EXPECT_NEAR(b.xMin, -20, 1e-4);
    EXPECT_NEAR(b.xMax, 30, 1e-4);
    EXPECT_NEAR(b.yMin, -70, 1e-4);
    EXPECT_NEAR(b.yMax, -5, 1e-4);
}

TEST_F(SkeletonTest, PosesAtChosenTimes) {
    struct Case {
        const char* anim;
        float t;
        float bodyRot, armRot, armX, armY, armScale;
    };
    const float c30 = std::cos(30 * static_cast<float>(M_PI) / 180);
    const Case cases[] = {
        {"wave", 0.25f, 0, 0, 45, -10, 1},     // the stepped key holds 0 until 0.5 s
        {"wave", 0.5f, 0, 90, 70, -10, 1},
        {"wave", 0.75f, 0, 45, 95, -10, 1},    // linear from 90 back to 0
        {"wave", 1.5f, 0, 0, 120, -10, 1},     // a one-shot holds its last pose
        {"walk", 0.5f, walkAt05, walkAt05, 20 * std::cos(walkAt05 * static_cast<float>(M_PI) / 180),
         -(10 + 20 * std::sin(walkAt05 * static_cast<float>(M_PI) / 180)), 1.25f},
        {"walk", 1.0f, 30, 30, 20 * c30, -20, 1.5f},  // the bezier's midpoint
    };
    for (const Case& c : cases) {
        auto sk = make();
        sk->setAnimation(c.anim, false);
        sk->update(c.t);
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.t));
        float x, y;
        sk->bonePosition("arm", x, y);
        EXPECT_NEAR(worldRotation(*sk, 1), c.bodyRot, 1e-3);
        EXPECT_NEAR(worldRotation(*sk, 2), c.armRot, 1e-3);
        EXPECT_NEAR(x, c.armX, 1e-3);
        EXPECT_NEAR(y, c.armY, 1e-3);
        EXPECT_NEAR(worldScaleX(*sk, 2), c.armScale, 1e-4);
    }
}

TEST_F(SkeletonTest, SlotKeysSwitchPicturesFadeColoursAndReorder) {
    auto sk = make();
    sk->setAnimation("wave", false);
    sk->update(0.49);
    EXPECT_EQ(meshes(*sk)[1].texture, "data/trio/hand.png");
    sk->update(0.02);
    auto m = meshes(*sk);
    EXPECT_EQ(m[1].texture, "data/trio/hands/open.png");
    // Turned to 88.2 degrees: the picture's bottom edge now runs up the screen.
    EXPECT_NEAR(m[1].vertices[3].x - m[1].vertices[0].x, 12 * std::cos(88.2f * static_cast<float>(M_PI) / 180), 1e-2);
    EXPECT_NEAR(m[1].vertices[3].y - m[1].vertices[0].y, -12 * std::sin(88.2f * static_cast<float>(M_PI) / 180), 1e-2);

    auto w = make();
    w->setAnimation("walk", false);
    w->update(0.99);
    m = meshes(*w);
    EXPECT_EQ(m[0].texture, "data/trio/torso.png");
    EXPECT_NEAR(m[0].vertices[0].color.a, 255 * (1 - 0.99f / 2), 1e-2);
    w->update(0.02);
    m = meshes(*w);
    EXPECT_EQ(m[0].texture, "data/trio/hand.png");  // the torso now comes after the arm
    EXPECT_EQ(m[1].texture, "data/trio/torso.png");
    EXPECT_NEAR(m[1].vertices[0].color.a, 127.5f - 255 * 0.005f, 1e-2);
}

TEST_F(SkeletonTest, TheThreeDialectsGiveTheSamePoses) {
    auto reference = make("trio");
    for (const char* name : {"trio_v2", "trio_v38"}) {
        auto sk = make(name);
        ASSERT_TRUE(sk->loaded()) << name;
        for (const char* anim : {"wave", "walk"}) {
            reference->setAnimation(anim, true);
            sk->setAnimation(anim, true);
            for (float t : {0.0f, 0.3f, 0.55f, 0.8f, 1.2f}) {
                SCOPED_TRACE(std::string(name) + " " + anim + " " + std::to_string(t));
                reference->update(t);
                sk->update(t);
                auto a = meshes(*reference), b = meshes(*sk);
                ASSERT_EQ(a.size(), b.size());
                for (size_t i = 0; i < a.size(); ++i) {
                    EXPECT_EQ(a[i].texture.substr(a[i].texture.rfind('/')), b[i].texture.substr(b[i].texture.rfind('/')));
                    EXPECT_EQ(a[i].blend, b[i].blend);
                    for (size_t v = 0; v < a[i].vertices.size(); ++v) {
                        EXPECT_NEAR(a[i].vertices[v].x, b[i].vertices[v].x, 1e-3);
                        EXPECT_NEAR(a[i].vertices[v].y, b[i].vertices[v].y, 1e-3);
                        EXPECT_NEAR(a[i].vertices[v].color.a, b[i].vertices[v].color.a, 1e-2);
                    }
                }
            }
        }
    }
}

TEST_F(SkeletonTest, CrossFadeIsHalfWayAtItsMidpointAndPureAfterIt) {
    auto sk = make();
    sk->setMixBothWays("walk", "wave", 0.5f);
    sk->setAnimation("walk", true);
    sk->update(1.0);
    sk->setAnimation("wave", false);
    sk->update(0.25);  // walk at 1.25 s, wave at 0.25 s, half faded
    float x, y;
    sk->bonePosition("body", x, y);
    EXPECT_NEAR(worldRotation(*sk, 1), 0.5f * walkAt125, 1e-3);
    EXPECT_NEAR(x, 0.5f * 25, 1e-3);
    EXPECT_NEAR(worldScaleX(*sk, 2), 0.5f * (1 + 1.625f), 1e-3);
    EXPECT_NEAR(meshes(*sk)[0].vertices[0].color.a, 0.5f * (255 * (1 - 0.625f) + 255), 1e-2);

    sk->update(0.3);  // the fade is over: wave alone at 0.55 s
    sk->bonePosition("body", x, y);
    EXPECT_NEAR(worldRotation(*sk, 1), 0, 1e-4);
    EXPECT_NEAR(x, 55, 1e-3);
    EXPECT_EQ(sk->state().current()->mixingFrom, nullptr);

    // Back the other way with the same time: wave held at 0.8 s, walk keys no slide.
    sk->setAnimation("walk", true);
    sk->update(0.25);
    sk->bonePosition("body", x, y);
    EXPECT_NEAR(x, 0.5f * 80, 1e-3);

    // Without a mix the change is a cut.
    auto cut = make();
    cut->setAnimation("walk", true);
    cut->update(1.0);
    cut->setAnimation("wave", false);
    cut->update(0.25);
    cut->bonePosition("body", x, y);
    EXPECT_NEAR(worldRotation(*cut, 1), 0, 1e-4);
    EXPECT_NEAR(x, 25, 1e-3);
}

TEST_F(SkeletonTest, QueuedAnimationsStartOnTime) {
    struct Step {
        double dt;
        const char* current;
        double trackTime;
    };
    struct Case {
        const char* what;
        std::function<void(Skeleton&)> setup;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"delay 0 after a one-shot: at its end less the mix",
         [](Skeleton& s) {
             s.setMix("wave", "walk", 0.2f);
             s.setAnimation("wave", false);
             s.addAnimation("walk", true, 0);
         },
         {{0.7, "wave", 0.7}, {0.2, "walk", 0.1}}},
        {"a positive delay counts from the start of the entry before",
         [](Skeleton& s) {
             s.setAnimation("walk", true);
             s.addAnimation("wave", false, 0.3f);
         },
         {{0.25, "walk", 0.25}, {0.1, "wave", 0.05}}},
        {"delay 0 after a loop: at the end of its current cycle",
         [](Skeleton& s) {
             s.setAnimation("walk", true);
             s.update(2.5);
             s.addAnimation("wave", false, 0);
         },
         {{1.4, "walk", 3.9}, {0.2, "wave", 0.1}}},
        {"a start already passed is taken at once, from the beginning",
         [](Skeleton& s) {
             s.setAnimation("walk", true);
             s.addAnimation("wave", false, -5);
         },
         {{0.1, "wave", 0.1}}},
        {"one long first frame runs through a one-shot into the loop queued behind it",
         [](Skeleton& s) {
             s.setAnimation("wave", false);
             s.addAnimation("walk", true, 0);
         },
         {{5.0, "walk", 4.0}}},
        {"a chain: dialogue queued counting back from the end, then the idle loop again",
         [](Skeleton& s) {
             s.setMixBothWays("walk", "wave", 0.1f);
             s.setAnimation("walk", true);
             s.addAnimation("wave", false, -0.5f);  // 2 - 0.5 - 0.1 = 1.4
             s.addAnimation("walk", true, 0);       // 1 - 0.1 = 0.9 into wave
         },
         {{1.3, "walk", 1.3}, {0.2, "wave", 0.1}, {0.75, "wave", 0.85}, {0.1, "walk", 0.05}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sk = make();
        c.setup(*sk);
        for (const Step& s : c.steps) {
            sk->update(s.dt);
            ASSERT_TRUE(sk->state().current());
            EXPECT_EQ(sk->state().current()->animation, s.current);
            EXPECT_NEAR(sk->state().current()->trackTime, s.trackTime, 1e-4);
        }
    }
}

TEST_F(SkeletonTest, CompletionsAndEventsComeOnceFromTheUpdate) {
    auto sk = make();
    std::vector<std::string> seen;
    sk->state().onComplete = [&](TrackEntry& e) { seen.push_back("end " + e.animation); };
    sk->state().onEvent = [&](TrackEntry&, const SkeletonEvent& ev) {
        seen.push_back(ev.name + " " + std::to_string(ev.intValue) + " " + ev.stringValue);
    };
    int own = 0;
    auto entry = sk->setAnimation("wave", false);
    entry->onComplete = [&](TrackEntry&) { ++own; };
    EXPECT_TRUE(seen.empty());  // nothing before the screen advances it
    for (int i = 0; i < 180; ++i) sk->updateMs(1000.0 / 60);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 3 pas", "end wave"}));

    // In one long step: the event still comes before the end.
    seen.clear();
    sk->setAnimation("wave", false);
    sk->update(1.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 3 pas", "end wave"}));

    // A loop ends at every cycle; its events come at every cycle too.
    seen.clear();
    sk->setAnimation("walk", true);
    sk->updateMs(2500, 500);  // pace 500 ms per animation second: 5 s of animation
    EXPECT_EQ(seen, (std::vector<std::string>{"end walk", "end walk"}));
    seen.clear();
    sk->setAnimation("wave", true);
    sk->update(2.6);
    EXPECT_EQ(seen, (std::vector<std::string>{"step 3 pas", "end wave", "step 3 pas", "end wave", "step 3 pas"}));
}

TEST_F(SkeletonTest, AScreenMayChangeTheAnimationFromACompletion) {
    auto sk = make();
    auto entry = sk->setAnimation("wave", false);
    entry->onComplete = [&](TrackEntry&) { sk->setAnimation("walk", true); };
    sk->update(1.1);
    EXPECT_EQ(sk->state().current()->animation, "walk");
    sk->update(1.0);
    EXPECT_NEAR(worldRotation(*sk, 1), 30, 1e-3);

    // A completion that removes the skeleton ends its motion there.
    auto gone = make();
    gone->setAnimation("wave", false)->onComplete = [&](TrackEntry&) { gone->removeSelf(); };
    gone->update(1.1);
    gone->setAnimation("walk", true);
    gone->update(1.0);
    EXPECT_NEAR(worldRotation(*gone, 1), 0, 1e-4);
}

TEST_F(SkeletonTest, AMissingFileLogsOnceDrawsAPanelAndStillEndsItsAnimations) {
    auto sk = make("nobody");
    auto again = make("nobody");
    EXPECT_FALSE(sk->loaded());
    EXPECT_EQ(linesWith("nobody"), 1);
    auto m = meshes(*sk);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].texture.empty());
    EXPECT_FALSE(m[0].vertices.empty());
    EXPECT_EQ(sk->name, "nobody");

    int ends = 0;
    sk->setAnimation("stand", false)->onComplete = [&](TrackEntry&) { ++ends; };
    sk->addAnimation("stand", true, 0);
    sk->updateMs(900);
    EXPECT_EQ(ends, 0);
    sk->updateMs(200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sk->state().current()->animation, "stand");
    EXPECT_TRUE(sk->state().current()->loop);

    // A known skeleton asked for an unknown animation behaves the same, with one line.
    auto known = make();
    int knownEnds = 0;
    known->setAnimation("dance", false)->onComplete = [&](TrackEntry&) { ++knownEnds; };
    known->setAnimation("dance", false)->onComplete = [&](TrackEntry&) { ++knownEnds; };
    known->update(1.0);
    EXPECT_EQ(knownEnds, 1);
    EXPECT_EQ(linesWith("dance"), 1);
}

TEST_F(SkeletonTest, MalformedFilesAreRefusedWithAReason) {
    const char* bad[] = {
        "{ \"bones\": [ { \"name\": \"root\" } ",                                            // cut short
        "[]",                                                                                 // not an object
        "{ \"slots\": [] }",                                                                  // no bones
        "{ \"bones\": [ { \"name\": \"arm\", \"parent\": \"body\" } ] }",                    // parent unknown
        "{ \"bones\": [ { \"name\": \"root\", \"x\": \"ten\" } ] }",                         // a text for a number
        "{ \"bones\": [ { \"name\": \"root\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"leg\" } ] }",
        "{ \"bones\": [ { \"name\": \"root\" } ], \"skins\": 3 }",
        "{ \"bones\": [ { \"name\": \"root\" } ], \"skins\": { \"default\": { \"nope\": {} } } }",
        "{ \"bones\": [ { \"name\": \"root\" } ], \"animations\": { \"a\": { \"events\": 5 } } }",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_EQ(parseSkeletonJson(text, 1, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A file cut short on disk: one line, then the placeholder.
    auto sk = make("broken");
    EXPECT_FALSE(sk->loaded());
    EXPECT_EQ(linesWith("broken"), 1);
    EXPECT_EQ(linesWith("malformed"), 1);

    // Keys naming unknown bones are left out; the rest of the file is used.
    std::string error;
    auto d = parseSkeletonJson(
        "{ \"bones\": [ { \"name\": \"root\" } ], \"animations\": { \"a\": { \"bones\": {"
        " \"tail\": { \"rotate\": [ { \"time\": 1, \"angle\": 5 } ] },"
        " \"root\": { \"rotate\": [ { \"time\": 2, \"angle\": 5 } ] } } } } }",
        1, error);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FLOAT_EQ(d->animations[0].duration, 2);
}

namespace {
// A chain of bones, each the child of the one before, and a slot on each of
// the first `slots`.
std::string chain(size_t bones, size_t slots = 0) {
    std::string j = "{\"bones\": [{\"name\": \"b0\"}";
    for (size_t i = 1; i < bones; ++i)
        j += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i - 1) + "\", \"x\": 1}";
    j += "], \"slots\": [";
    for (size_t i = 0; i < slots; ++i)
        j += std::string(i ? ", " : "") + "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"b" + std::to_string(i % bones) + "\"}";
    return j + "]}";
}
}  // namespace

// Files far past any export of the game are refused with one line, before
// they cost a screen minutes or gigabytes: a hundred thousand chained bones
// took 52 s to build a screen.
TEST_F(SkeletonTest, FilesPastTheLimitsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: the path itself
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {"a hundred thousand chained bones", chain(100000), "many.json", "more than 2000 bones"},
        {"more slots than any skeleton", chain(3, 2001), "slots.json", "more than 2000 slots"},
        {"a file of 17 MiB", "{\"bones\": [{\"name\": \"root\"}]" + std::string(17 << 20, ' ') + "}", "huge.json",
         "is larger than 16 MiB"},
        {"a device that never ends", "", "/dev/zero", "is larger than 16 MiB"},
    };
    fs::path dir = fs::temp_directory_path() / ("dino-skel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.bytes.empty() ? c.path : (dir / c.path).string();
        if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
        clearLoggedLines();
        EXPECT_EQ(loadSkeletonData(path), nullptr);
        EXPECT_EQ(loadSkeletonData(path), nullptr);
        ASSERT_EQ(loggedLines().size(), 1u);
        EXPECT_NE(loggedLines()[0].find(c.says), std::string::npos) << loggedLines()[0];
    }
    fs::remove_all(dir);
}

// At the limit the skeleton is read, and bones and slots are found by name.
TEST_F(SkeletonTest, ManyBonesAreFoundByName) {
    std::string error;
    auto d = parseSkeletonJson(chain(2000, 2000), 1, error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->findBone("b1999"), 1999);
    EXPECT_EQ(d->bones[1999].parent, 1998);
    EXPECT_EQ(d->findSlot("s1999"), 1999);
    EXPECT_EQ(d->slots[1999].bone, 1999);
    EXPECT_EQ(d->findBone("b2000"), -1);
}

// Numbers past what the game's types hold: a whole number is held inside the
// range of an int (to two thousand million), a float the file cannot mean is
// refused. None is turned
// into a type that cannot hold it.
TEST_F(SkeletonTest, NumbersOutOfRangeAreHeldOrRefused) {
    const std::string head = "{\"bones\": [{\"name\": \"root\"}], \"slots\": [{\"name\": \"a\", \"bone\": \"root\"},"
                             " {\"name\": \"b\", \"bone\": \"root\"}], ";
    std::string error;
    auto events = parseSkeletonJson(head + "\"events\": {\"big\": {\"int\": 1e30}, \"small\": {\"int\": 2}},"
                                           " \"animations\": {\"go\": {\"events\": [{\"time\": 0, \"name\": \"big\"},"
                                           " {\"time\": 1, \"name\": \"small\", \"int\": -1e30}]}}}",
                                    1, error);
    ASSERT_NE(events, nullptr) << error;
    ASSERT_EQ(events->animations[0].events.size(), 2u);
    EXPECT_EQ(events->animations[0].events[0].intValue, 2000000000);
    EXPECT_EQ(events->animations[0].events[1].intValue, -2000000000);

    // A draw-order offset past every slot: that key is left out, the setup order kept.
    for (const char* offset : {"1e30", "-1e30", "2147483647"}) {
        auto order = parseSkeletonJson(head + "\"animations\": {\"go\": {\"drawOrder\": [{\"time\": 0, \"offsets\":"
                                               " [{\"slot\": \"a\", \"offset\": " + offset + "}]}]}}}",
                                       1, error);
        ASSERT_NE(order, nullptr) << offset << ": " << error;
        EXPECT_TRUE(order->animations[0].drawOrder.orders[0].empty()) << offset;
        EXPECT_FALSE(error.empty()) << offset;
    }

    for (const char* bad : {"{\"bones\": [{\"name\": \"root\", \"x\": 1e39}]}",
                            "{\"bones\": [{\"name\": \"root\", \"rotation\": -1e300}]}",
                            "{\"bones\": [{\"name\": \"root\"}], \"animations\": {\"go\": {\"bones\": {\"root\":"
                            " {\"rotate\": [{\"time\": 0, \"curve\": [0.25, 1e39, 0.75, 1]}]}}}}}"}) {
        EXPECT_EQ(parseSkeletonJson(bad, 1, error), nullptr) << bad;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
}

TEST_F(SkeletonTest, BonesInheritWhatTheirTransformSays) {
    // The parent is turned 90 and doubled; the child sits 10 along it.
    struct Case {
        const char* keys;
        float rot, scale;
    };
    const Case cases[] = {
        {"", 90, 2},
        {"\"transform\": \"onlyTranslation\"", 0, 1},
        {"\"transform\": \"noRotationOrReflection\"", 0, 2},
        {"\"inheritRotation\": false", 0, 2},
        {"\"transform\": \"noScale\"", 90, 1},
        {"\"inheritScale\": false", 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string text = std::string("{ \"bones\": [ { \"name\": \"root\", \"rotation\": 90, \"scaleX\": 2, \"scaleY\": 2 },"
                                       " { \"name\": \"child\", \"parent\": \"root\", \"x\": 10") +
                           (*c.keys ? ", " : "") + c.keys + " } ] }";
        std::string error;
        auto d = parseSkeletonJson(text, 1, error);
        ASSERT_NE(d, nullptr) << error;
        Skeleton sk("t", d, "data/t");
        EXPECT_NEAR(worldRotation(sk, 1), c.rot, 1e-3);
        EXPECT_NEAR(worldScaleX(sk, 1), c.scale, 1e-4);
        float x, y;
        sk.bonePosition("child", x, y);
        EXPECT_NEAR(x, 0, 1e-3);  // the position always follows the parent
        EXPECT_NEAR(y, -20, 1e-3);
    }
}

TEST_F(SkeletonTest, PicturesComeFromTheSmallSetOnNarrowDisplays) {
    struct Case {
        int pixelWidth, below;
        const char* texture;
    };
    const Case cases[] = {
        {768, 1024, "data/trio/set@2/torso.png"},
        {1023, 1024, "data/trio/set@2/torso.png"},
        {1024, 1024, "data/trio/torso.png"},  // narrower than, not as narrow as
        {1536, 1024, "data/trio/torso.png"},
        {768, 0, "data/trio/torso.png"},  // a skeleton that always takes its full-size pictures
    };
    for (const Case& c : cases) {
        d.rt().device.pixelWidth = c.pixelWidth;
        SkeletonOptions o;
        o.smallSetBelow = c.below;
        auto sk = make("trio", o);
        EXPECT_EQ(meshes(*sk)[0].texture, c.texture) << c.pixelWidth << " " << c.below;
    }
}

TEST_F(SkeletonTest, OneFileIsReadOncePerScaleAndMayLieInAnotherFolder) {
    auto a = make(), b = make();
    EXPECT_EQ(a->data(), b->data());
    SkeletonOptions twice;
    twice.scale = 2;
    auto big = make("trio", twice);
    EXPECT_NE(big->data(), a->data());
    float x, y;
    big->bonePosition("arm", x, y);
    EXPECT_NEAR(x, 40, 1e-4);
    EXPECT_NEAR(y, -20, 1e-4);
    EXPECT_NEAR(big->localBounds().yMin, -140, 1e-3);

    SkeletonOptions other;
    other.folder = "data/trio_v2/";
    auto elsewhere = make("trio_v2", other);
    ASSERT_TRUE(elsewhere->loaded());
    EXPECT_EQ(meshes(*elsewhere)[0].texture, "data/trio_v2/torso.png");
}

TEST_F(SkeletonTest, ATouchOnThePictureReachesTheGroupsListener) {
    int taps = 0;
    auto group = tapCounter(taps);
    auto sk = newSkeleton(group, "trio");
    sk->x = 500;
    sk->y = 500;
    d.tap(500, 460);  // on the torso
    EXPECT_EQ(taps, 1);
    d.tap(500, 520);  // below the feet
    d.tap(540, 490);  // beside the hand
    EXPECT_EQ(taps, 1);

    sk->xScale = -1;  // mirrored: the hand is now on the left
    d.tap(475, 490);
    EXPECT_EQ(taps, 2);
    d.tap(525, 490);
    EXPECT_EQ(taps, 2);

    sk->setAnimation("wave", false);
    sk->update(1.0);  // the body has slid 100 to the right, mirrored to the left
    d.tap(400, 460);
    EXPECT_EQ(taps, 3);
    d.tap(500, 460);
    EXPECT_EQ(taps, 3);

    auto missing = newSkeleton(group, "nobody");
    missing->x = 1500;
    missing->y = 1000;
    d.tap(1500, 900);  // the placeholder panel takes touches too
    EXPECT_EQ(taps, 4);
}

// ---- meshes, weights, deforms and IK: what real exports draw a character with ----
//
// "meshes" (tests/fixtures/data/meshes) has no region at all. The flag is a
// plain mesh: the triangle (0, 0), (40, 0), (0, 40) on the bone "body", which
// stands at (100, 0) turned 90; "flutter" moves its second corner 10 along the
// bone in one second. The cloth is weighted: its first corner all on "left"
// (-200, 0), its second all on "right" (-100, 0), its third half on each, bound
// at (50, 50) from "left" and (-50, 50) from "right", so at (-150, 50); "swing"
// turns "right" to 90 in one second, "billow" moves both binds of the third
// corner 20 along x. The skins "red" and "still" link the flag, taking its
// deform keys or not.
//
// "leg" has a thigh (hips at (0, 100), pointing down, 50 long) and a shin (50
// long) under the IK constraint "leg" aiming at "foot_target" (30, 20), and a
// head under a chest turned 30, aiming at "look" (40, 160) from (0, 120).

namespace {

struct Point {
    float x, y;
};

// A vertex of the mesh drawn with `texture`, in the object's space (y down).
Point vertexOf(const std::vector<Mesh>& m, const std::string& texture, int i) {
    for (auto& mesh : m)
        if (mesh.texture == texture) return {mesh.vertices[i].x, mesh.vertices[i].y};
    ADD_FAILURE() << "nothing drawn with " << texture;
    return {0, 0};
}

// Where a bone's tip lies, in skeleton space (y up).
Point tipOf(const Skeleton& sk, const std::string& bone) {
    int b = sk.data()->findBone(bone);
    const BoneWorld& w = sk.world()[b];
    float len = sk.data()->bones[b].length;
    return {w.worldX + w.a * len, w.worldY + w.c * len};
}

Point originOf(const Skeleton& sk, const std::string& bone) {
    const BoneWorld& w = sk.world()[sk.data()->findBone(bone)];
    return {w.worldX, w.worldY};
}

}  // namespace

TEST_F(SkeletonTest, MeshesDrawTheirTrianglesWhereTheirBonesAndWeightsPutThem) {
    auto sk = make("meshes");
    ASSERT_TRUE(sk->loaded());
    EXPECT_TRUE(loggedLines().empty());
    auto m = meshes(*sk);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].texture, "data/meshes/cloth.png");
    EXPECT_EQ(m[1].texture, "data/meshes/flag.png");
    const float cloth[3][4] = {{-200, 0, 0, 1}, {-100, 0, 1, 1}, {-150, -50, 0.5f, 0}};
    const float flag[3][4] = {{100, 0, 0, 1}, {100, -40, 1, 1}, {60, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[0].vertices[i].x, cloth[i][0], 1e-3) << i;
        EXPECT_NEAR(m[0].vertices[i].y, cloth[i][1], 1e-3) << i;
        EXPECT_EQ(m[0].vertices[i].u, cloth[i][2]);
        EXPECT_EQ(m[0].vertices[i].v, cloth[i][3]);
        EXPECT_NEAR(m[1].vertices[i].x, flag[i][0], 1e-3) << i;
        EXPECT_NEAR(m[1].vertices[i].y, flag[i][1], 1e-3) << i;
        EXPECT_EQ(m[1].vertices[i].u, flag[i][2]);
        EXPECT_EQ(m[1].vertices[i].v, flag[i][3]);
    }
    EXPECT_EQ(m[0].indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m[1].indices, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(m[1].vertices[0].color.g, 128);  // the mesh's own colour

    struct Case {
        const char* anim;
        float t;
        const char* texture;
        int vertex;
        Point at;
    };
    const float r45 = 50 * std::sqrt(2.0f);  // (-50, 50) turned 45 lies r45 left of "right"
    const Case cases[] = {
        {"flutter", 0.5f, "data/meshes/flag.png", 1, {100, -45}},  // half the offset, along the turned bone
        {"flutter", 1.0f, "data/meshes/flag.png", 1, {100, -50}},
        {"flutter", 3.0f, "data/meshes/flag.png", 1, {100, -50}},  // a one-shot holds its last key
        {"flutter", 1.0f, "data/meshes/flag.png", 2, {60, 0}},     // the other corners stay
        {"swing", 1.0f, "data/meshes/cloth.png", 2, {-150, 0}},    // half of (-150, 50), half of (-150, -50)
        {"swing", 0.5f, "data/meshes/cloth.png", 2, {(-150 + (-100 - r45)) / 2, -25}},
        {"swing", 1.0f, "data/meshes/cloth.png", 1, {-100, 0}},    // bound at the turning bone's origin
        {"billow", 0.5f, "data/meshes/cloth.png", 2, {-140, -50}},
        {"billow", 1.0f, "data/meshes/cloth.png", 2, {-130, -50}},
        {"billow", 1.0f, "data/meshes/cloth.png", 0, {-200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.t) + ", vertex " + std::to_string(c.vertex));
        auto s = make("meshes");
        s->setAnimation(c.anim, false);
        s->update(c.t);
        Point p = vertexOf(meshes(*s), c.texture, c.vertex);
        EXPECT_NEAR(p.x, c.at.x, 1e-3);
        EXPECT_NEAR(p.y, c.at.y, 1e-3);
    }

    // Fading from a deform to an animation without one runs back to the setup shape.
    auto fade = make("meshes");
    fade->setMix("flutter", "swing", 1);
    fade->setAnimation("flutter", false);
    fade->update(1);
    fade->setAnimation("swing", false);
    fade->update(0.5);
    EXPECT_NEAR(vertexOf(meshes(*fade), "data/meshes/flag.png", 1).y, -45, 1e-3);
}

TEST_F(SkeletonTest, LinkedMeshesTakeTheirParentsShapeAndDeformsAsTheirSkinSays) {
    struct Case {
        const char* skin;
        const char* texture;
        float cornerAfterFlutter;  // the flag's second corner, y on screen
    };
    const Case cases[] = {
        {"red", "data/meshes/flag_red.png", -50},      // takes the parent's deform keys
        {"still", "data/meshes/flag_still.png", -40},  // "deform": false
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        auto sk = make("meshes");
        ASSERT_TRUE(sk->setSkin(c.skin));
        sk->setAnimation("flutter", false);
        sk->update(0);
        auto m = meshes(*sk);
        Point first = vertexOf(m, c.texture, 2);
        EXPECT_NEAR(first.x, 60, 1e-3);
        EXPECT_NEAR(first.y, 0, 1e-3);
        sk->update(1);
        EXPECT_NEAR(vertexOf(meshes(*sk), c.texture, 1).y, c.cornerAfterFlutter, 1e-3);
        EXPECT_EQ(vertexOf(meshes(*sk), "data/meshes/cloth.png", 0).x, -200);  // from the default skin
    }
}

TEST_F(SkeletonTest, AMeshOnlySkeletonIsTouchedOnItsTriangles) {
    int taps = 0;
    auto sk = newSkeleton(tapCounter(taps), "meshes");
    sk->x = 500;
    sk->y = 500;
    Bounds b = sk->localBounds();
    EXPECT_NEAR(b.xMin, -200, 1e-3);
    EXPECT_NEAR(b.xMax, 100, 1e-3);
    EXPECT_NEAR(b.yMin, -50, 1e-3);
    EXPECT_NEAR(b.yMax, 0, 1e-3);
    struct Tap {
        float x, y;
        bool hits;
    };
    const Tap taps_[] = {
        {590, 490, true},   // inside the flag
        {570, 470, false},  // inside the flag's box, outside its triangle
        {350, 495, true},   // inside the cloth
        {450, 480, false},  // between the two
    };
    for (const Tap& t : taps_) {
        int before = taps;
        d.tap(t.x, t.y);
        EXPECT_EQ(taps - before, t.hits ? 1 : 0) << t.x << ", " << t.y;
    }
}

TEST_F(SkeletonTest, IkLegsPutTheirFeetOnTheirTargets) {
    auto sk = make("leg");
    ASSERT_TRUE(sk->loaded());
    EXPECT_TRUE(loggedLines().empty());
    // The knee and the foot, worked out with the law of cosines: hip (0, 100),
    // target (30, 20), both bones 50 long.
    struct Case {
        const char* anim;
        float t;
        Point knee, foot;
    };
    const Case cases[] = {
        {nullptr, 0, {-9.326546f, 50.877545f}, {30, 20}},        // the knee turns the positive way
        {"kneel", 0, {39.326546f, 69.122455f}, {30, 20}},        // bent the other way
        {"kneel", 0.5f, {21.864614f, 55.034028f}, {17.180745f, 5.253898f}},  // half IK, half the leg as set up
        {"kneel", 1, {0, 50}, {0, 0}},                           // mix 0: the leg as set up
        {"reach", 1, {0, 50}, {0, 0}},                           // target (0, -50), out of reach: straight at it
        {"reach", 0.5f, {50 * 15 / 115.974135f, 100 - 50 * 115 / 115.974135f},
         {100 * 15 / 115.974135f, 100 - 100 * 115 / 115.974135f}},  // target (15, -15), out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim ? c.anim : "setup") + " at " + std::to_string(c.t));
        auto s = make("leg");
        if (c.anim) {
            s->setAnimation(c.anim, false);
            s->update(c.t);
        }
        Point knee = originOf(*s, "shin"), foot = tipOf(*s, "shin");
        EXPECT_NEAR(knee.x, c.knee.x, 1e-3);
        EXPECT_NEAR(knee.y, c.knee.y, 1e-3);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-3);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-3);
        float x, y;
        ASSERT_TRUE(s->bonePosition("shin", x, y));
        EXPECT_NEAR(y, -c.knee.y, 1e-3);  // screens see it y down
    }
    // One bone aimed from under a turned parent: 45 in the world, so 15 of its own.
    EXPECT_NEAR(worldRotation(*sk, sk->data()->findBone("head")), 45, 1e-3);
    EXPECT_NEAR(sk->pose().bones[sk->data()->findBone("head")].rotation, 0, 1e-6);  // the pose keeps its keys
    // The drawn thigh follows its constrained bone.
    auto m = meshes(*sk);
    EXPECT_NEAR((m[0].vertices[0].x + m[0].vertices[2].x) / 2, -9.326546f / 2, 1e-2);
}

TEST_F(SkeletonTest, ExportsOfVersionFourAreRefusedWithTheirVersion) {
    auto sk = make("future");
    EXPECT_FALSE(sk->loaded());
    EXPECT_EQ(loggedLines().size(), 1u);
    EXPECT_EQ(linesWith("4.1.23"), 1);
    EXPECT_EQ(linesWith("future.json"), 1);
    auto m = meshes(*sk);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].texture.empty());  // the placeholder panel
    int ends = 0;
    sk->setAnimation("idle", false)->onComplete = [&](TrackEntry&) { ++ends; };
    sk->update(AnimationState::standInSeconds);
    EXPECT_EQ(ends, 1);

    std::string error;
    for (const char* v : {"4.0.64", "4.2", "10.1"}) {
        std::string doc = std::string(R"({"skeleton": {"spine": ")") + v + R"("}, "bones": [{"name": "root"}]})";
        EXPECT_EQ(parseSkeletonJson(doc, 1, error), nullptr) << v;
        EXPECT_NE(error.find(v), std::string::npos) << error;
    }
    for (const char* v : {"3.8.99", "2.1.27", "", "x"})
        EXPECT_NE(parseSkeletonJson(std::string(R"({"skeleton": {"spine": ")") + v + R"("}, "bones": [{"name": "root"}]})",
                                    1, error),
                  nullptr)
            << v;
}

TEST_F(SkeletonTest, WhatIsNotDrawnOrAppliedIsNamedOnceAndStillCountsForTheLength) {
    auto sk = make("props");
    ASSERT_TRUE(sk->loaded());
    ASSERT_EQ(loggedLines().size(), 1u);
    const std::string& line = loggedLines()[0];
    EXPECT_NE(line.find("props.json"), std::string::npos);
    for (const char* part : {"1 clipping attachment", "1 bounding box attachment", "1 path attachment",
                             "1 point attachment", "1 transform constraint,", "1 path constraint,",
                             "1 transform constraint timeline", "1 path constraint timeline"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
    EXPECT_EQ(meshes(*sk).size(), 1u);  // the pole alone

    // The bones' keys end at 0.5 s, the constraints' at 0.8 and 0.9.
    EXPECT_FLOAT_EQ(sk->data()->findAnimation("once")->duration, 0.9f);
    int ends = 0;
    sk->setAnimation("once", false)->onComplete = [&](TrackEntry&) { ++ends; };
    sk->update(0.85);
    EXPECT_EQ(ends, 0);
    sk->update(0.05);
    EXPECT_EQ(ends, 1);

    // Counted by kind, in the plural past one.
    std::string error;
    auto d = parseSkeletonJson(R"({"bones": [{"name": "root"}],
        "transform": [{"name": "a"}, {"name": "b"}],
        "animations": {"x": {"bones": {"root": {"flipX": [{"time": 0.2}]}, "tail": {"rotate": [{"time": 0.4}]}}}}})",
                               1, error);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(error,
              "left out, not drawn or applied: 2 transform constraints, 1 \"flipX\" bone timeline, "
              "1 timeline of an unknown bone");
    EXPECT_FLOAT_EQ(d->animations[0].duration, 0.4f);
}

TEST_F(SkeletonTest, BrokenMeshesAreRefusedWithAReason) {
    // A skeleton of two bones with one mesh in its slot; each case breaks the mesh.
    auto doc = [](const std::string& mesh, const std::string& anims = "{}") {
        return R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root"}], "slots": [{"name": "s", "bone": "b"}],
                  "skins": {"default": {"s": {"m": {"type": "mesh", )" +
               mesh + R"(}}}}, "animations": )" + anims + "}";
    };
    const std::string uvs = R"("uvs": [0, 0, 1, 0, 0, 1], )";
    const std::string good = uvs + R"("triangles": [0, 1, 2], "vertices": [0, 0, 10, 0, 0, 10])";
    std::string error;
    ASSERT_NE(parseSkeletonJson(doc(good), 1, error), nullptr) << error;
    const std::string bad[] = {
        uvs + R"("triangles": [0, 1, 3], "vertices": [0, 0, 10, 0, 0, 10])",        // a corner past the vertices
        uvs + R"("triangles": [0, 1], "vertices": [0, 0, 10, 0, 0, 10])",           // not whole triangles
        uvs + R"("triangles": [0, 1, 2.5], "vertices": [0, 0, 10, 0, 0, 10])",      // not a whole number
        uvs + R"("triangles": [0, 1, 1e300], "vertices": [0, 0, 10, 0, 0, 10])",    // far out of range
        R"("uvs": [0, 0, 1], "triangles": [0, 0, 0], "vertices": [0, 0, 1])",        // an odd count of UVs
        uvs + R"("triangles": [0, 1, 2], "vertices": [1, 5, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1])",  // no bone 5
        uvs + R"("triangles": [0, 1, 2], "vertices": [1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 2, 1, 0, 0])",     // cut short
        uvs + R"("triangles": [0, 1, 2], "vertices": [1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 7])",  // one too many
        uvs + R"("triangles": [0, 1, 2], "vertices": [1e30, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1])",  // a count past any int
        uvs + R"("triangles": "all", "vertices": [0, 0, 10, 0, 0, 10])",
    };
    for (const std::string& m : bad) {
        EXPECT_EQ(parseSkeletonJson(doc(m), 1, error), nullptr) << m;
        EXPECT_FALSE(error.empty()) << m;
    }
    // Deform keys with more values than the mesh has, or an offset past its end.
    for (const char* keys : {R"([{"time": 0, "vertices": [1, 2, 3, 4, 5, 6, 7]}])",
                             R"([{"time": 0, "offset": 5, "vertices": [1, 2]}])",
                             R"([{"time": 0, "offset": -1, "vertices": [1]}])"}) {
        std::string anims = std::string(R"({"a": {"deform": {"default": {"s": {"m": )") + keys + "}}}}}";
        EXPECT_EQ(parseSkeletonJson(doc(good, anims), 1, error), nullptr) << keys;
    }
}

TEST_F(SkeletonTest, OlderExportsNameTheirMeshesAndDeformsApart) {
    // 2.x: "skinnedmesh" for a weighted mesh, "ffd" for its deform keys.
    const char* v2 = R"({"skeleton": {"spine": "2.1.27"},
        "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 10}],
        "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": {"default": {"s": {"m": {"type": "skinnedmesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                  "vertices": [1, 1, 0, 0, 1, 1, 1, 10, 0, 1, 1, 1, 0, 10, 1]}}}},
        "animations": {"a": {"ffd": {"default": {"s": {"m": [{"time": 0}, {"time": 1, "vertices": [0, 0, 0, 0, 0, 5]}]}}}}}})";
    std::string error;
    auto data = parseSkeletonJson(v2, 1, error, "v2");
    ASSERT_NE(data, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    Skeleton sk("v2", data, "data/v2");
    sk.setAnimation("a", false);
    sk.update(1);
    auto m = meshes(sk);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].vertices[1].x, 20, 1e-4);
    EXPECT_NEAR(m[0].vertices[2].x, 10, 1e-4);
    EXPECT_NEAR(m[0].vertices[2].y, -15, 1e-4);  // (0, 10) moved 5 up, drawn y down
}

TEST_F(SkeletonTest, IkStretchesAndCompressesBonesWhenAsked) {
    // One bone 10 long at the origin aiming at a target on its line, or that
    // bone and its child (20 long, from its tip) aiming 60 away: the tip lands
    // where the scale says.
    struct Case {
        const char* what;
        const char* bones;  // the constraint's bones and flags
        float targetX, mix;
        float tipX;         // of the last bone
    };
    const Case cases[] = {
        {"stretched", R"("bones": ["a"], "stretch": true)", 20, 1, 20},
        {"stretched half way", R"("bones": ["a"], "stretch": true)", 20, 0.5f, 15},
        {"compressed", R"("bones": ["a"], "compress": true)", 5, 1, 5},
        {"neither", R"("bones": ["a"])", 20, 1, 10},
        {"two stretched", R"("bones": ["a", "b"], "stretch": true)", 60, 1, 60},
        {"two out of reach", R"("bones": ["a", "b"])", 60, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string doc = std::string(R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 10},
                              {"name": "b", "parent": "a", "x": 10, "length": 20},
                              {"name": "t", "parent": "root", "x": )") + std::to_string(c.targetX) +
                          R"(, "y": 0.000001}], "ik": [{"name": "k", "target": "t", "mix": )" + std::to_string(c.mix) +
                          ", " + c.bones + "}]}";
        std::string error;
        auto data = parseSkeletonJson(doc, 1, error, "ik");
        ASSERT_NE(data, nullptr) << error;
        Skeleton sk("ik", data, "data/ik");
        bool two = data->iks[0].bones.size() == 2;
        Point tip = tipOf(sk, two ? "b" : "a");
        EXPECT_NEAR(tip.x, c.tipX, 1e-3);
        EXPECT_NEAR(tip.y, 0, 1e-3);
    }
}
