// The second lake shore: a Pentaceratops and a Triceratops that fight when
// either is tapped, a Utahraptor that cries, an Ankylosaurus and a Troodon,
// each recorded by a tap, and a dinosaur egg to take. Once the eight
// dinosaurs of both shores are recorded, the map icon leads to the era map;
// the arrow leads back to the first shore.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_explo2 {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_explo2
