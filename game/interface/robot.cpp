// The robot guide's plain builders: one procedure, run with the settings of
// each family of scenes. The scripted briefings are in robot_briefings.cpp.
#include "game/interface/robot.hpp"

#include <optional>
#include <span>
#include <string_view>

#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "game/common/fit.hpp"
#include "game/interface/robot_figure.hpp"
#include "game/main.hpp"

namespace game::interface::robot {

// Until a figure sets them, the shows do nothing (a call never fails).
engine::GroupPtr menuGroup;
std::function<void()> carteBrief = [] {};
std::function<void()> machineBrief = [] {};
std::function<void()> briefWipe = [] {};
std::optional<int> btnUP;

namespace {

using namespace figure;

// How far the figure goes down from its design place.
enum class Drop {
    None,
    TopOffset,
    TopOffsetAndTall,  // the top offset, and 200 more on a tall iPhone
    HalfTopOffset,
    RobotByTopOffset,  // the robot group itself (not the outer group), before its bob starts
};

// A show the figure starts by itself at the build.
enum class OwnShow {
    None,
    FirstVisit,            // while `brief_dino` of "pref" is 0, which it then writes 1
    FirstVisitAfterClick,  // the same, after a robot click
    WhileGatePasses,       // whenever the gate's test passes at the build
};

// What the figure leaves in `carteBrief`: a map show of its own bubble.
enum class MapShow { None, Silent, AfterClick };

struct Settings {
    Point centre;
    float xScale, yScale;
    bool bubble = true;  // false: no bubble and no gate; the robot takes the first tap instead
    bool mirrored = false;
    float pictureX = 1525;
    TextBox box{};
    const char* text = "";
    Point point{};
    std::optional<Point> tallPoint{};  // the bubble point on a tall iPhone
    Drop drop = Drop::None;
    float bob = 20;
    double bobDelayMs = 0;  // a late bob starts from a timer (stash "newTimer_bird")
    // The gate's test: any of these keys of "biblio" is 0, read at each touch. Empty: always.
    std::span<const std::string_view> gate{};
    Click click = Click::OnShow;
    OwnShow ownShow = OwnShow::None;
    bool setsMenuGroup = false;
    MapShow mapShow = MapShow::None;
    // Two texts chosen at the build by a key of "inv": the first while it is 0.
    const char* choiceKey = nullptr;
    TextBox altBox{};
    const char* altText = nullptr;
};

constexpr const char* touchDinos = "Touche les dinosaures pour les mémoriser dans ta bibiothèque !";

constexpr std::string_view triasDinos[] = {"T_massos", "T_coelo"};
constexpr std::string_view meadowDinos[] = {"J_diplo", "J_apato"};
constexpr std::string_view fightDinos[] = {"J_allo"};
constexpr std::string_view lakeDinos[] = {"C_trood", "C_anky", "C_raptor", "C_trice", "C_penta"};

constexpr Settings trias1{
    .centre = {150, 300}, .xScale = -0.75f, .yScale = 0.7f, .mirrored = true, .box = {1409, 140, 264, 280},
    .text = touchDinos, .point = {450, 350}, .gate = triasDinos, .click = Click::BeforeTest,
    .ownShow = OwnShow::FirstVisit};
constexpr Settings trias2{
    .centre = {150, 200}, .xScale = -0.9f, .yScale = 0.8f, .bubble = false, .drop = Drop::RobotByTopOffset,
    .click = Click::Never, .setsMenuGroup = true};
constexpr Settings triasCamp{
    .centre = {150, 400}, .xScale = -0.8f, .yScale = 0.7f, .mirrored = true, .box = {1409, 140, 264, 250},
    .text = "Touche la carte pour découvrir ou nous pouvons aller !", .point = {445, 435},
    .click = Click::TwiceOnShow, .setsMenuGroup = true, .mapShow = MapShow::Silent};
constexpr Settings volcan{
    .centre = {150, 200}, .xScale = -0.55f, .yScale = 0.5f, .mirrored = true,
    .text = "Déclenche un tremblement\nde terre ou une éruption!", .point = {445, 247}, .drop = Drop::TopOffset,
    .mapShow = MapShow::AfterClick};
constexpr Settings ssmarin{
    .centre = {150, 200}, .xScale = -0.9f, .yScale = 0.8f, .mirrored = true, .box = {1417, 140, 280, 200, 30},
    .text = "Dirige le vaisseau en conservant \nle voyant vert  \nà l'interieur du rectangle", .point = {445, 247},
    .drop = Drop::TopOffsetAndTall, .mapShow = MapShow::Silent};
constexpr Settings eat2{
    .centre = {1800, 320}, .xScale = 0.9f, .yScale = 0.8f,
    .text = "Donne des branches d'épines à manger au Brachiosaure !", .point = {1450, 300},
    .tallPoint = Point{1450, 350}, .bob = 50, .bobDelayMs = 1500};
constexpr Settings eat3{
    .centre = {1910, 520}, .xScale = 0.8f, .yScale = 0.7f, .box = {1386, 140, 264, 300}, .text = touchDinos,
    .point = {1600, 550}, .gate = meadowDinos};
constexpr Settings labDeadB{
    .centre = {500, 700}, .xScale = -0.55f, .yScale = 0.5f, .mirrored = true, .box = {1435, 150, 250, 200},
    .text = "C'est une voie sans issue !\nIl faut partir ailleurs..", .point = {800, 780}};
constexpr Settings labFracture{
    .centre = {500, 700}, .xScale = -0.55f, .yScale = 0.5f, .mirrored = true, .box = {1420, 140, 250, 300},
    .text = "C'est une voie sans issue !Mais cherchons bien, on ne sait jamais...", .point = {790, 780}};
constexpr Settings labDent{
    .centre = {1400, 400}, .xScale = -0.7f, .yScale = 0.6f, .box = {1390, 150, 250, 200},
    .text = "Hum, il doit y avoir un indice quelque part", .point = {1120, 450}};
constexpr Settings allo{
    .centre = {1900, 800}, .xScale = 0.7f, .yScale = 0.6f, .box = {1385, 145, 264, 200},
    .text = "Il y a sûrement un moyen de bloquer ce Cératosaure !", .point = {1600, 850}};
constexpr Settings findRado{
    .centre = {1900, 700}, .xScale = 0.5f, .yScale = 0.45f, .pictureX = 1528, .box = {1385, 160, 264, 200, 32},
    .text = "Cherchons bien, Oncle Louis a \ndu dissimuler quelque chose...", .point = {1600, 750}};
constexpr Settings balanc{
    .centre = {1900, 700}, .xScale = 0.7f, .yScale = 0.6f, .box = {1385, 180, 264, 200},
    .text = "Il faut sûrement utiliser ces rochers...", .point = {1600, 750}};
constexpr Settings chut{
    .centre = {1900, 700}, .xScale = 0.7f, .yScale = 0.6f, .box = {1375, 140, 320, 250},
    .text = "L'indice n'est pas loin, cherchons bien. Il y a peut-être aussi autre chose à trouver...",
    .point = {1600, 750}};
// The fight's hint is about its tail-strike button: it shows by itself, and
// on a touch, until the allosaurus is recorded.
constexpr Settings stegFight{
    .centre = {1200, 170}, .xScale = 0.3f, .yScale = 0.3f, .box = {1360, 155, 320, 230, 30},
    .text = "Aide le stégosaure ! Touche le bouton pour frapper avec sa queue", .point = {970, 247},
    .drop = Drop::HalfTopOffset, .gate = fightDinos, .click = Click::Never, .ownShow = OwnShow::WhileGatePasses};
constexpr Settings empil{
    .centre = {150, 150}, .xScale = 0.55f, .yScale = 0.5f, .mirrored = true, .box = {1420, 155, 250, 200},
    .text = "Cet gros rocher semble être \nen équilibre instable ! ", .point = {440, 230}, .drop = Drop::TopOffset};
constexpr Settings creExplo1{
    .centre = {1750, 1000}, .xScale = 0.2f, .yScale = 0.2f, .box = {1380, 140, 264, 200}, .text = touchDinos,
    .point = {1500, 1090}, .ownShow = OwnShow::FirstVisitAfterClick};
constexpr Settings creExplo2{
    .centre = {50, 1100}, .xScale = 0.3f, .yScale = 0.3f, .mirrored = true, .box = {1410, 140, 264, 200},
    .text = touchDinos, .point = {300, 1190}, .gate = lakeDinos};
constexpr Settings tyranEnd{
    .centre = {1900, 500}, .xScale = 1, .yScale = 0.9f, .box = {1385, 150, 264, 250},
    .text = " Il y a un indice à récupérer,\net un des oeufs va peut-être éclore !", .point = {1600, 590},
    .choiceKey = "indice_tyran", .altBox = {1395, 170, 264, 200}, .altText = " Un des oeufs va peut-être éclore !"};
constexpr Settings flightBrief{
    .centre = {1800, 950}, .xScale = 0.6f, .yScale = 0.6f, .box = {1385, 170, 264, 200},
    .text = "Ce Ptéranodon pourrait nous être utile...", .point = {1500, 1040}};
constexpr Settings flightEnd{
    .centre = {1850, 500}, .xScale = 0.8f, .yScale = 0.7f, .box = {1395, 170, 264, 200},
    .text = "Il y a un indice \nà récupérer !", .point = {1550, 590}};

float dropOf(Drop d) {
    switch (d) {
        case Drop::TopOffset: return common::fit::topOffset();
        case Drop::TopOffsetAndTall: return common::fit::topOffset() + (tallIphone() ? 200.0f : 0.0f);
        case Drop::HalfTopOffset: return common::fit::topOffset() / 2;
        default: return 0;
    }
}

// The first tap on the robot is taken and does nothing; later taps pass.
void takeFirstTap(Figure& f) {
    std::weak_ptr<engine::Group> robot = f.robot;
    f.robot->onTap([robot](engine::TapEvent&) {
        if (auto r = robot.lock()) r->tapListener = nullptr;
        return true;
    });
}

void ownShow(const FigurePtr& f, const Settings& s) {
    if (s.ownShow == OwnShow::WhileGatePasses) {
        if (anyZero("biblio", s.gate)) bubbleShow(f, 5000);
        return;
    }
    if (s.ownShow == OwnShow::None) return;
    auto pref = prefBox();
    if (pref->getNumber("brief_dino") != 0.0) return;
    pref->set("brief_dino", 1);
    pref->save();
    if (s.ownShow == OwnShow::FirstVisitAfterClick) robotClick();
    bubbleShow(f, 5000);
}

engine::GroupPtr build(const Settings& s) {
    auto f = newFigure();
    Point centre = s.centre;
    if (s.drop == Drop::RobotByTopOffset) centre.y += common::fit::topOffset();
    placeRobot(*f, centre, s.xScale, s.yScale);

    if (s.bubble) {
        std::string_view choice[] = {s.choiceKey ? s.choiceKey : ""};
        bool first = !s.choiceKey || anyZero("inv", choice);
        Point point = tallIphone() && s.tallPoint ? *s.tallPoint : s.point;
        addBubble(*f, {s.mirrored, first ? s.box : s.altBox, point, s.pictureX}, first ? s.text : s.altText);
    }
    f->outer->y += dropOf(s.drop);

    if (s.bobDelayMs > 0) {
        startPulseAndEye(*f);
        FigureRef ref = f;
        float bob = s.bob;
        main::timerStash["newTimer_bird"] = engine::timer::performWithDelay(s.bobDelayMs, [ref, bob] {
            if (auto fig = ref.lock()) startBob(*fig, bob);
        });
    } else {
        startIdleLoop(*f, s.bob);
    }

    if (s.bubble) {
        std::function<bool()> test;
        if (!s.gate.empty()) test = [gate = s.gate] { return anyZero("biblio", gate); };
        armGate(f, s.click, std::move(test));
    } else {
        takeFirstTap(*f);
    }

    ownShow(f, s);
    if (s.setsMenuGroup) menuGroup = f->outer;
    if (s.mapShow != MapShow::None) {
        FigureRef ref = f;
        bool click = s.mapShow == MapShow::AfterClick;
        carteBrief = [ref, click] {
            auto fig = ref.lock();
            if (!fig) return;
            if (click) robotClick();
            bubbleShow(fig, 7000);
        };
    }
    return f->outer;
}

}  // namespace

engine::GroupPtr robot_trias1() { return build(trias1); }
engine::GroupPtr robot_trias2() { return build(trias2); }
engine::GroupPtr robot_trias_camp() { return build(triasCamp); }
engine::GroupPtr robot_volcan() { return build(volcan); }
engine::GroupPtr robot_ssmarin() { return build(ssmarin); }
engine::GroupPtr robot_eat2() { return build(eat2); }
engine::GroupPtr robot_eat3() { return build(eat3); }
engine::GroupPtr robot_lab_deadB() { return build(labDeadB); }
engine::GroupPtr robot_lab_fracture() { return build(labFracture); }
engine::GroupPtr robot_lab_dent() { return build(labDent); }
engine::GroupPtr robot_Allo() { return build(allo); }
engine::GroupPtr robot_findRado() { return build(findRado); }
engine::GroupPtr robot_balanc() { return build(balanc); }
engine::GroupPtr robot_chut() { return build(chut); }
engine::GroupPtr robot_jur_stegFight() { return build(stegFight); }
engine::GroupPtr robot_empil() { return build(empil); }
engine::GroupPtr robot_cre_explo1() { return build(creExplo1); }
engine::GroupPtr robot_cre_explo2() { return build(creExplo2); }
engine::GroupPtr robot_tyranEnd() { return build(tyranEnd); }
engine::GroupPtr robot_flightBrief() { return build(flightBrief); }
engine::GroupPtr robot_flightEnd() { return build(flightEnd); }

}  // namespace game::interface::robot
