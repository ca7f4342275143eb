// The stars of a won run against the game's record (the raft descent, the
// pterosaur flight, the tyrannosaur race): what the victory panel shows and
// what the record becomes, with no display. The record only ever rises.
//
//   star_record::settleWin("countPlesio", "high_P", stars);   // at the win
//   ... the panel: judge(saved("countPlesio"), recordBefore("high_P"))
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::common::star_record {

enum class Shown {
    Hints,      // no star: the two hint lines
    Stars,      // the star line
    NewRecord,  // the star line moved up, "Tu as battu ton record !" under it
};
struct Judged {
    Shown shown;
    int record;  // the record afterwards
};
// c stars against the record r before the run, the first case that holds:
// 0 hints, r kept; 1 the line, 1 if r was 0; c <= r the line, r kept; r 0 the
// line, c (a first record has no record line); else the record line, c.
Judged judge(int stars, int record);
// "Tu as gagné 3 étoiles !", "Tu as gagné 1 étoile !".
std::string starLine(int stars);
inline constexpr std::string_view recordLine = "Tu as battu ton record !";

// A saved count or record read as a whole number: anything that is not a
// number of 0 or more reads 0.
int wholeCount(std::optional<double> saved);
// A count or record of the box "game", read so.
int saved(const char* key);

// A won run: its stars saved under `countKey` and the record raised at once
// by judge(), so that leaving before the panel loses no best. The record the
// run found is kept for the panel.
void settleWin(const char* countKey, const char* recordKey, int stars);
// The record a panel judges the run against: the one the last won run found
// (once), else the saved record.
int recordBefore(const char* recordKey);

}  // namespace game::common::star_record
