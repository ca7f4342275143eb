/*
 * Works out the radar's state on a plain `State` copy, so the rules run without a display. A
 * caller loads the copy with `fromShared`, passes it to `build`, `walk` or `blockChange`, and
 * writes it back with `toShared`; until then dispose_all is unchanged. The room flags carry the
 * result from one call to the next: `walk` and `blockChange` mark the room being entered, and the
 * following `build` finds the marker's spot from that mark.
 */
#include "game/jurassique/radar_rules.hpp"

#include "game/dispose_all.hpp"

namespace game::jurassique::radar_rules {

namespace {

// dispose_all's room flags, in the rooms' order.
std::array<std::optional<int>*, roomCount> sharedFlags() {
    using namespace dispose_all;
    // Must follow the order of the `Room` enum, since both copies below pair entry r with
    // `flags[r]`.
    return {&deadB, &dent, &entre, &care, &empil, &fracture, &deadAllo, &balance, &careB};
}

}  // namespace

Room roomAt(int block, Side side) {
    for (int r = 0; r < roomCount; ++r)
        if (rooms[r].block == block && rooms[r].side == side) return static_cast<Room>(r);
    // A block outside 1 to 3 matches no row and ends up at the entrance.
    return Entre;
}

std::optional<Room> roomOf(std::string_view scene) {
    for (int r = 0; r < roomCount; ++r)
        if (scene == rooms[r].scene) return static_cast<Room>(r);
    return std::nullopt;
}

int initRadarOf(int block) { return block == 1 ? 0 : block; }

State State::fromShared() {
    State s;
    s.initRadar = dispose_all::initRadar;
    s.gx = dispose_all::Gx;
    s.gy = dispose_all::Gy;
    auto shared = sharedFlags();
    for (int r = 0; r < roomCount; ++r) s.flags[r] = *shared[r];
    s.labFlag = dispose_all::labFlag;
    return s;
}

void State::toShared() const {
    dispose_all::initRadar = initRadar;
    dispose_all::Gx = gx;
    dispose_all::Gy = gy;
    auto shared = sharedFlags();
    for (int r = 0; r < roomCount; ++r) *shared[r] = flags[r];
    dispose_all::labFlag = labFlag;
}

void startOver(State& s) {
    for (auto& f : s.flags) f = 0;
    s.initRadar = 0;
}

Appearance appearanceOf(double labBrief) {
    if (labBrief == 0) return Appearance::Hidden;
    if (labBrief == 1) return Appearance::Reveal;
    return Appearance::Shown;
}

Shown build(State& s, std::string_view resumePoint) {
    auto placeMarker = [&s](Point p) {
        s.gx = p.x;
        s.gy = p.y;
    };
    // The block set-up.
    int block = 1;
    // A value of 1 takes the default branch, so later builds in block 1 keep the marker's last
    // position unless a flag moves it.
    switch (s.initRadar) {
        case 0:
            placeMarker(rooms[Entre].spot);
            s.initRadar = 1;
            break;
        case 2:
            placeMarker(rooms[Entre].spot);
            for (Room r : {DeadB, Dent, Entre}) s.setFlag(r, 0);
            block = 2;
            break;
        case 3:
            for (Room r : {DeadB, Dent, Entre, Care, Empil, Fracture}) s.setFlag(r, 0);
            block = 3;
            break;
        default:
            break;
    }
    // The flags of the block shown: the last one at 1 places the marker, and
    // the map on its block.
    Shown shown{block, {}, mapPlaceOf(1), {}};
    // After a change to block 2, `care` is 1: the marker goes from the entrance's (1775, 419) to
    // (1785, 419) and the map to (1625, 295). With no flag set in the block, the map keeps block
    // 1's place.
    for (int r = 0; r < roomCount; ++r) {
        if (rooms[r].block != block || s.flag(static_cast<Room>(r)) != 1) continue;
        placeMarker(rooms[r].spot);
        if (block > 1) shown.map = mapPlaceOf(block);
    }
    shown.marker = s.marker();
    for (int i = 0; i < 3; ++i) shown.armed[i] = resumePoint != rooms[roomAt(block, sides[i])].scene;
    return shown;
}

std::vector<Point> curve(Point from, Side fromSide, Point to, Side toSide) {
    // Both control points lie at the junction's height, 110 units either side of it, so the two
    // cubics meet there on a horizontal tangent and the marker passes without a kink.
    auto controlX = [](Side s) { return s == Side::Left ? leftControlX : rightControlX; };
    return {from, from, {controlX(fromSide), junction.y}, junction,
            junction, {controlX(toSide), junction.y}, to, to};
}

Walk walk(State& s, int block, Side side, Point from) {
    const Room to = roomAt(block, side);
    Walk w{to, false, 0.1, straightS, {}, side == Side::Centre ? toCentreMs : toSideMs};
    if (side != Side::Centre) {
        const Side other = side == Side::Left ? Side::Right : Side::Left;
        // The flag of the opposite side room tells where the walk starts, so it must be read
        // before the loop below overwrites it.
        if (s.flag(roomAt(block, other)) == 1) {
            w.curved = true;
            w.timeS = curvedS;
            w.path = curve(from, other, rooms[to].spot, side);
        }
    }
    for (Side each : sides) s.setFlag(roomAt(block, each), each == side ? 1 : 0);
    if (block == 1 && side != Side::Centre) s.labFlag = 1;
    return w;
}

BlockChange blockChange(State& s, int block) {
    const Room centre = roomAt(block, Side::Centre);
    // The old block's flags stay set here; the next `build` clears them on seeing this value.
    s.initRadar = block;
    s.setFlag(centre, 1);
    return {block, centre, mapPlaceOf(block)};
}

}  // namespace game::jurassique::radar_rules
