// The tyrannosaur nest, after a won race: the children talk beside the nest,
// an egg wobbles and hatches at a tap, bringing the book of the lesson on the
// birth of the dinosaurs; the tyrannosaur clue lies in the ferns.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_tyran_indice {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_tyran_indice
