// The three era library pages, for the tests that go through them all.
#pragma once

#include <span>

#include "game/common/era_library.hpp"
#include "game/interface/bibliotheque_cre.hpp"
#include "game/interface/bibliotheque_jur.hpp"
#include "game/interface/bibliotheque_trias.hpp"

namespace gametest {

inline std::span<const game::common::era_library::Library* const> libraryPages() {
    static const game::common::era_library::Library* const all[] = {
        &game::interface::bibliotheque_trias::library, &game::interface::bibliotheque_jur::library,
        &game::interface::bibliotheque_cre::library};
    return all;
}

}  // namespace gametest
