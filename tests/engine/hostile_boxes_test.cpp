// Save files that a crash, a full disk, a curious child or a copied folder
// could leave behind: each gives one console line and the game goes on with
// an empty box, the bad file kept aside for a grown-up to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log.hpp"
#include "engine/storage.hpp"
#include "harness/test_driver.hpp"
#include "fuzz/checks.hpp"

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int filesStartingWith(const std::string& dir, const std::string& prefix) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string nested(int depth) { return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

}  // namespace

TEST(HostileBoxes, UnreadableFilesGiveOneLineAndAnEmptyBox) {
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"huge", "{\"k\": \"" + std::string(Storage::maxFileSize, 'x') + "\"}"},
        {"cut inside a letter", "{\"nom\": \"Tric\xc3"},
        {"invalid UTF-8", "{\"nom\": \"\xff\xfe\"}"},
        {"a lone surrogate escape", "{\"nom\": \"\\ud800\"}"},
        {"garbage after the object", std::string("{\"epoch\": \"trias\"}\0\x7f" "ELF", 23)},
        {"a number too large for a double", "{\"gold\": 1e999}"},
        {"zero bytes from a crash", std::string(512, '\0')},
        {"two objects", "{\"a\": 1}{\"b\": 2}"},
        {"a bare number", "42"},
        {"a bare text", "\"pref\""},
        {"null", "null"},
        {"only spaces", "   \n\t  "},
        {"a picture's header", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (auto& c : cases) {
        TestDriver d;
        { std::ofstream(d.saveDir() + "/pref.json", std::ios::binary) << c.content; }
        d.restart();
        clearLoggedLines();
        auto box = Box::open("pref");
        EXPECT_TRUE(box->values().empty()) << c.what;
        ASSERT_EQ(loggedLines().size(), 1u) << c.what;
        EXPECT_NE(loggedLines()[0].find("\"pref\""), std::string::npos) << c.what;
        EXPECT_EQ(filesStartingWith(d.saveDir(), "pref.json.bad-"), 1) << c.what;
        EXPECT_FALSE(fs::exists(d.saveDir() + "/pref.json")) << c.what;
        // The game goes on: the box saves and reads back in the next launch.
        box->set("varscreen", "interface.p_menu");
        ASSERT_TRUE(box->save()) << c.what;
        d.restart();
        EXPECT_EQ(Box::open("pref")->str("varscreen"), "interface.p_menu") << c.what;
    }
}

// What stands in the place of a box file may not read at all: failing flash
// answers a read with an I/O error, a pipe waits for a writer, a device never
// ends (a folder: below). Each is kept aside like a corrupt box, with one
// line, and never stops the game.
TEST(HostileBoxes, FilesThatCannotBeReadAreKeptAsideWithOneLine) {
    struct Case {
        const char* what;
        const char* says;  // in the line
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        // Reading /proc/self/mem from its start fails with EIO, as a dying card does.
        {"a read that fails with an I/O error", "Input/output error",
         [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); }},
        {"a pipe nobody writes to", "not a plain file", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a device that never ends", "not a plain file", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDriver d;
        c.make(d.saveDir() + "/pref.json");
        d.restart();
        clearLoggedLines();
        auto box = Box::open("pref");
        EXPECT_TRUE(box->values().empty());
        ASSERT_EQ(loggedLines().size(), 1u);
        EXPECT_NE(loggedLines()[0].find("\"pref\""), std::string::npos) << loggedLines()[0];
        EXPECT_NE(loggedLines()[0].find(c.says), std::string::npos) << loggedLines()[0];
        EXPECT_EQ(filesStartingWith(d.saveDir(), "pref.json.bad-"), 1);
        box->set("varscreen", "interface.p_menu");
        ASSERT_TRUE(box->save());
        ASSERT_TRUE(d.rt().storage().flush());
        d.restart();
        EXPECT_EQ(Box::open("pref")->str("varscreen"), "interface.p_menu");
    }
}

TEST(HostileBoxes, DeepNestingIsReadWithoutRunningOutOfStack) {
    // A value nested a hundred thousand deep is still a valid document: the
    // reader must neither overflow its stack parsing it nor freeing it.
    TestDriver d;
    { std::ofstream(d.saveDir() + "/inv.json") << nested(100000); }
    d.restart();
    clearLoggedLines();
    auto box = Box::open("inv");
    EXPECT_FALSE(box->has("a"));
    EXPECT_EQ(loggedLines().size(), 1u);  // values of an unknown kind
}

TEST(HostileBoxes, NotAFileInThePlaceOfABox) {
    TestDriver d;
    fs::create_directories(d.saveDir() + "/biblio.json/inner");
    d.restart();
    clearLoggedLines();
    auto box = Box::open("biblio");
    EXPECT_TRUE(box->values().empty());
    EXPECT_EQ(loggedLines().size(), 1u);
    box->set("tyranno", 2);
    EXPECT_TRUE(box->save());
    d.restart();
    EXPECT_EQ(Box::open("biblio")->num("tyranno"), 2);
}

TEST(HostileBoxes, WrongTypesAreSkippedAndTheRestIsKept) {
    TestDriver d;
    {
        std::ofstream(d.saveDir() + "/pref.json")
            << R"({"epoch": 3, "go_carte": "2", "upMem": true, "list": [1], "obj": {"a": 1},)"
            << R"( "nothing": null, "big": 18446744073709551615, "e": "\u00e9t\u00e9"})";
    }
    d.restart();
    clearLoggedLines();
    auto box = Box::open("pref");
    // A typed get of the wrong type is "absent", never a crash or a conversion.
    EXPECT_FALSE(box->getString("epoch"));
    EXPECT_EQ(box->num("epoch"), 3);
    EXPECT_FALSE(box->getNumber("go_carte"));
    EXPECT_EQ(box->num("go_carte", 1), 1);
    EXPECT_EQ(box->getBool("upMem"), true);
    EXPECT_DOUBLE_EQ(box->num("big"), 18446744073709551615.0);
    EXPECT_EQ(box->str("e"), "\xc3\xa9t\xc3\xa9");
    for (auto k : {"list", "obj", "nothing"}) EXPECT_FALSE(box->has(k)) << k;
    EXPECT_EQ(loggedLines().size(), 1u);
}

TEST(HostileBoxes, ValuesTheGameCannotWriteAsIsStillSave) {
    // A text cut in the middle of a letter, a number that is not finite:
    // the save goes through and the rest of the box is kept.
    TestDriver d;
    auto box = Box::open("pref");
    box->set("nom", std::string("Tric\xc3"));
    box->set("ratio", std::numeric_limits<double>::quiet_NaN());
    box->set("inf", std::numeric_limits<double>::infinity());
    box->set("epoch", "trias");
    ASSERT_TRUE(box->save());
    d.restart();
    clearLoggedLines();
    auto back = Box::open("pref");
    EXPECT_EQ(back->str("epoch"), "trias");
    EXPECT_EQ(back->str("nom").rfind("Tric", 0), 0u);
    EXPECT_FALSE(back->has("ratio"));
    EXPECT_FALSE(back->has("inf"));
    EXPECT_TRUE(loggedLines().empty());
}

TEST(HostileBoxes, SaveFolderRemovedWhileTheGameRuns) {
    TestDriver d;
    auto box = Box::open("pref");
    fs::remove_all(d.saveDir());
    box->set("epoch", "jurassique");
    EXPECT_TRUE(box->save());
    d.restart();
    EXPECT_EQ(Box::open("pref")->str("epoch"), "jurassique");
}

// Inputs that once broke a reader, kept from fuzzing (see fuzz/).
TEST(FuzzRegressions, KeptInputsHold) {
    struct Dir {
        const char* folder;
        std::string (*check)(std::string_view);
    };
    const Dir dirs[] = {
        {"box", fuzzcheck::boxText},
        {"script", fuzzcheck::scriptText},
#ifdef DINO_FUZZ_SKELETON
        {"skeleton", fuzzcheck::skeletonText},
#endif
    };
    for (auto& dir : dirs) {
        fs::path folder = fs::path(DINO_TEST_DIR) / "fixtures" / "fuzz" / dir.folder;
        if (!fs::exists(folder)) continue;
        for (auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename() == "README.md") continue;
            EXPECT_EQ(dir.check(readAll(e.path())), "") << e.path();
        }
    }
    // The starting points of the fuzzers hold too, the game's own scripts among them.
    for (auto& e : fs::directory_iterator(fs::path(DINO_TEST_DIR) / ".." / "fuzz" / "corpus" / "box"))
        EXPECT_EQ(fuzzcheck::boxText(readAll(e.path())), "") << e.path();
    for (const char* folder : {"../fuzz/corpus/script", "play", "soak", "memory"})
        for (auto& e : fs::directory_iterator(fs::path(DINO_TEST_DIR) / folder))
            if (e.path().extension() == ".play") {
                EXPECT_EQ(fuzzcheck::scriptText(readAll(e.path())), "") << e.path();
            }
}
