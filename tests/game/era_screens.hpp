// Helpers for the tests of the era screens: a launch with stand-in screens
// for the places an era screen opens, and looks at what is on the stage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "launch.hpp"

namespace gametest {

// The game, with each of `paths` replaced by an empty screen, so that a test
// sees which screen was asked for whether or not it is built yet.
inline std::function<void()> bootWithStandIns(std::vector<std::string> paths) {
    return [paths] {
        game::boot();
        for (const auto& p : paths)
            engine::runtime().scenes.add(p, {nullptr, [] { return std::make_shared<engine::Group>(); }});
    };
}

// A launch at the summary menu with one era under way (its bank loaded, the
// toolbar's hand already shown), whose screens a test enters the way a
// screen is left, and then follows from the moment of entry.
struct EraScreen : ::testing::Test {
    harness::TestDriver d;
    EraScreen(std::vector<std::string> standIns, engine::Options o) : d(bootWithStandIns(std::move(standIns)), o) {}

    void toEra(const char* epoch, game::interface::sfx::Bank bank) {
        toMenu(d);
        game::main::pref->set("epoch", epoch);
        game::main::pref->set("epochMem", epoch);
        game::main::pref->set("upMem", 1);  // no toolbar hand
        game::main::pref->save();
        game::interface::sfx::switchToBank(bank);
    }
    double entered = 0;
    // The tear-down, then the screen; one frame in.
    void enter(const char* path) {
        game::dispose_all::distroy();
        engine::scene::gotoScene(path);
        entered = engine::clock().now();
        d.frames(1);
    }
    // Advances to `ms` after the entry (never back).
    void at(double ms) { d.advance(std::max(0.0, entered + ms - engine::clock().now())); }
    static void record(std::initializer_list<const char*> keys, double state) {
        auto biblio = engine::Box::open("biblio");
        for (auto k : keys) biblio->set(k, state);
        biblio->save();
    }
};

// Every object on the stage of that kind whose picture (or text) satisfies `pred`.
template <class T, class Pred>
std::vector<std::shared_ptr<T>> onStage(engine::Kind kind, Pred pred) {
    std::vector<std::shared_ptr<T>> out;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (o.kind == kind && !o.isRemoved() && pred(static_cast<T&>(o)))
            out.push_back(std::static_pointer_cast<T>(o.shared_from_this()));
    });
    return out;
}

// The adventure toolbar's button states as the saved preferences hold them
// (1: the button takes a tap), one expectation a button.
struct Toolbar {
    double ave, inv, carte, machine, biblio;
};
inline void expectToolbar(const engine::Box& pref, const Toolbar& t) {
    EXPECT_EQ(pref.num("go_ave"), t.ave) << "go_ave";
    EXPECT_EQ(pref.num("go_inv"), t.inv) << "go_inv";
    EXPECT_EQ(pref.num("go_carte"), t.carte) << "go_carte";
    EXPECT_EQ(pref.num("go_machine"), t.machine) << "go_machine";
    EXPECT_EQ(pref.num("go_biblio"), t.biblio) << "go_biblio";
}

inline std::shared_ptr<engine::Image> image(const std::string& path) {
    auto all = onStage<engine::Image>(engine::Kind::Image, [&](engine::Image& i) { return i.path == path; });
    return all.empty() ? nullptr : all.front();
}

inline std::shared_ptr<engine::Text> text(const std::string& content) {
    auto all = onStage<engine::Text>(engine::Kind::Text, [&](engine::Text& t) { return t.text() == content; });
    return all.empty() ? nullptr : all.front();
}

}  // namespace gametest
