#include "game/cretace/cre_tyran_indice.hpp"

#include <memory>

#include "engine/device.hpp"
#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/cretace/cours_oeuf.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_tyran_indice {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace transition = engine::transition;
namespace lesson_viewer = common::lesson_viewer;
using common::explore::Skeleton;
using kit::Picture;
using kit::Zone;
using engine::Easing;

constexpr const char* screenPath = "cretace.cre_tyran_indice";

// The nest, back to front. The lesson book and its caption wait, hidden, at
// the top left (their y counts from the visible top edge).
constexpr Picture background{"p5_fond", "images/cretace/p5_fond.jpg", 2048, 1536, 1024, 630};
constexpr Picture book{"livre_naissance", "images/cretace/livre_naissance.png", 141, 141, -100, 145, 0};
struct Caption {
    const char* text;
    float left, top, width, size;
};
constexpr Caption caption{"La naissance \ndes dinosaures ", 100, 105, 420, 28};
constexpr const char* captionName = "legende_livre";
constexpr Skeleton kids{"kid_tyran_end", 790, 830, 1, 1, "stand1", &main::spine_go2};
// The egg stands in a group of its own with a white square; the group turns
// about the middle of its lower edge.
constexpr Skeleton egg{"oeuf", 550, 1030, 1.2f, 1.2f, "neutre", &main::spine_go};
constexpr Zone eggSquare{800, 1500, 50, 50};
constexpr Picture groundClue{"p5_indice", "images/cretace/p5_indice.png", 221, 203, 1100, 1220};
constexpr Picture ferns{"p5_front_fougere", "images/cretace/p5_front_fougere.png", 1131, 288, 835, 1245};
constexpr Zone eggZone{690, 1150, 250, 200};
constexpr const char* eggZoneName = "zone_oeuf";

// The children's talk and the egg's moves.
constexpr float kidsMix = 0.05f, eggMix = 0.5f;
constexpr const char* kidsAnimations[] = {"stand1", "lili_1", "lili_2"};
constexpr double dialogueAfterMs = 25;

constexpr const char* longVoice = "audio/voix_off/cretace/tyran_oeuf.mp3";
constexpr const char* shortVoice = "audio/voix_off/cretace/tyran_oeuf_short.mp3";

// Hatching, and the book coming in a second later.
constexpr double eggStandsAfterMs = 1500, bookInAfterMs = 1000, bookInMs = 1500;
constexpr float bookShownX = 100, captionShownX = 395;

// The egg's endless wobble: to 1 degree, then to -2, each leg in 200 to 600 ms.
constexpr float wobbleThere = 1, wobbleBack = -2;
constexpr int wobbleMinMs = 200, wobbleMaxMs = 600;

struct Visit {
    engine::GroupPtr root, card;
    std::shared_ptr<engine::Skeleton> kids, egg;
    engine::ObjPtr book, caption, eggZone, groundClue;
    std::shared_ptr<lesson_viewer::LessonBook> lesson;
};
using VisitPtr = std::shared_ptr<Visit>;

bool clueTaken() { return engine::Box::open("inv")->num(cre_finds::tyran.key, 0) != 0; }

// The children talk once about the clue and the egg while the clue lies
// there, otherwise only about the egg, a second after the visit starts.
void queueDialogue(Visit& v, bool clueThere) {
    if (!v.kids) return;
    if (clueThere) {
        v.kids->setAnimation("lili_1", false);
        v.kids->addAnimation("stand1", true, 0);
    }
    v.kids->addAnimation("lili_2", false, 1);
    v.kids->addAnimation("stand1", true, 0);
}

void buildEgg(Visit& v) {
    auto group = engine::display::newGroup(v.root);
    group->name = "groupe_oeuf";
    v.egg = common::explore::skeleton(group, egg);
    v.egg->setMixBothWays("neutre", "open", eggMix);
    v.egg->setMixBothWays("open", "stand", eggMix);
    kit::rect(group, eggSquare);
    group->setReferencePoint(engine::RefPoint::BottomCenter);
    kit::pingPong(group, {.rotation = wobbleThere, .transition = Easing::Linear},
                  {.rotation = wobbleBack, .transition = Easing::Linear},
                  [] { return static_cast<double>(engine::device().random(wobbleMinMs, wobbleMaxMs)); },
                  "pulseMachine1", "pulseMachine2");
}

// The book slides in with its caption and a woosh.
void bookIn(Visit& v) {
    sfx::playSound("fastWoosh");
    sfx::playSound("robot_6");
    transition::to(v.book, {.x = bookShownX, .alpha = 1, .time = bookInMs, .transition = Easing::OutBounce});
    transition::to(v.caption, {.x = captionShownX, .alpha = 1, .time = bookInMs, .transition = Easing::OutBounce});
}

// Once a visit: the egg opens with the sound of its birth, then stands, and
// the lesson book comes in.
void hatch(const VisitPtr& visit) {
    Visit& v = *visit;
    v.eggZone->clearListeners();
    if (v.egg) v.egg->setAnimation("open", false);
    sfx::playSound("birth");
    kit::stashTimer("eggStand", eggStandsAfterMs, common::later(visit, [](Visit& v) {
                        if (v.egg) v.egg->setAnimation("stand", true);
                    }));
    kit::stashTimer("bookIn", bookInAfterMs, common::later(visit, bookIn));
}

// Taking the clue keeps an egg that has not hatched shut for this visit.
void takeClue(Visit& v) {
    if (!common::discovery::clueFound(v.root, cre_finds::era, cre_finds::tyran, v.groundClue, v.card)) return;
    v.eggZone->clearListeners();
}

void build(const VisitPtr& visit) {
    Visit& v = *visit;
    const float top = common::fit::topOffset();
    kit::place(v.root, background);
    v.book = kit::place(v.root, book);
    v.book->y += top;
    auto text = engine::display::newText(v.root, caption.text, caption.left, caption.top + top, main::biblioFontBold,
                                         caption.size, caption.width);
    text->name = captionName;
    text->alpha = 0;
    v.caption = text;
    v.kids = common::explore::skeleton(v.root, kids);
    for (const char* a : kidsAnimations)
        for (const char* b : kidsAnimations)
            if (a != b) v.kids->setMix(a, b, kidsMix);
    buildEgg(v);
    if (!clueTaken()) {
        v.groundClue = kit::place(v.root, groundClue);
        v.groundClue->onTap(common::tapOn(visit, takeClue));
    }
    kit::place(v.root, ferns);
    v.card = common::discovery::clueDisplay(v.root, cre_finds::tyran);
    v.eggZone = kit::zone(v.root, eggZone, eggZoneName);
    v.eggZone->onTap([w = std::weak_ptr(visit)](engine::TapEvent&) {
        if (auto v = w.lock()) hatch(v);
        return true;
    });
    // The close zone lies over the side tab of the lesson's panel, in front of everything.
    v.lesson = lesson_viewer::LessonBook::offer(v.book, v.root, cours_oeuf::coursFire, cours_oeuf::coursGroup);
}

}  // namespace

engine::GroupPtr new_() {
    engine::analytics::init(dispose_all::flurryID);
    // The robot reads the clue's state before anything is written.
    interface::robot::robot_tyranEnd();
    const bool clueThere = !clueTaken();
    main::pref->set("varscreen", screenPath);
    main::pref->set("C_tyranIndice", 1);
    main::pref->save();
    palette_iphone::callpal();
    kit::loadAndSay("oeuf", clueThere ? longVoice : shortVoice);
    sfx::ensureMusic("music_explo");
    sfx::ensureAmbient("T_ambiant");

    auto visit = common::freshState<Visit>();
    visit->root = std::make_shared<engine::Group>();
    build(visit);
    kit::stashTimer("dialogue", dialogueAfterMs,
                    common::later(visit, [clueThere](Visit& v) { queueDialogue(v, clueThere); }));
    return visit->root;
}

}  // namespace game::cretace::cre_tyran_indice
