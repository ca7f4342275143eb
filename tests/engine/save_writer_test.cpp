// The save writer: saves leave the event loop for one writer thread. The
// newest contents of each box win, boxes are written in the order they were
// handed over, the end of a launch, a suspend and a restart wait for the
// queue, and a save that a full or read-only disk refused is made again once
// the disk takes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/log.hpp"
#include "engine/read_file.hpp"
#include "engine/storage.hpp"
#include "harness/test_driver.hpp"
#include "tests/support/private_tmpfs.hpp"

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {

// The number under "n" in a box's text, or -1.
int numberIn(const std::string& text) {
    auto p = Storage::parse(text);
    auto it = p.values.find("n");
    return it != p.values.end() && std::holds_alternative<double>(it->second) ? static_cast<int>(std::get<double>(it->second))
                                                                                : -1;
}

// The number under "n" in a box file as the disk holds it now, or -1.
int onDisk(const std::string& dir, const std::string& box) {
    FileText f = readWholeFile(dir + "/" + box + ".json", Storage::maxFileSize);
    return f.ok() ? numberIn(f.text) : -1;
}

void saveN(const std::string& box, int n) {
    auto b = Box::open(box);
    b->set("n", n);
    b->save();
}

// Holds the writer in its first write until released, and notes every write.
struct HeldWriter {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false;
    std::vector<std::string> writes;  // "box n"

    int write(const std::string& name, const std::string& text) {
        std::unique_lock lk(m);
        writes.push_back(name + " " + std::to_string(numberIn(text)));
        if (!entered) {
            entered = true;
            cv.notify_all();
            cv.wait(lk, [&] { return released; });
        }
        return 0;
    }
    void waitEntered() {
        std::unique_lock lk(m);
        cv.wait(lk, [&] { return entered; });
    }
    void release() {
        std::lock_guard lk(m);
        released = true;
        cv.notify_all();
    }
};

// A disk that can be full, as the write hook tells the writer.
struct Disk {
    std::atomic<bool> full{false};
    Storage::WriteHook hook() {
        return [this](const std::string&, const std::string&) { return full ? ENOSPC : 0; };
    }
};

// Waits for the writer to finish something (never a measure of its speed).
template <class F>
bool eventually(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int linesWith(const std::string& a, const std::string& b = "") {
    int n = 0;
    for (auto& l : loggedLines())
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) ++n;
    return n;
}

std::string makeDir() {
    std::string tmpl = (fs::temp_directory_path() / "dino-saves-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return ::mkdtemp(buf.data()) ? buf.data() : "";
}

// A save folder of the test's own, that outlives the launches made in it.
struct Folder {
    std::string dir = makeDir();
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<TestDriver> launch() const {
        Options o;
        o.saveDir = dir;
        return std::make_unique<TestDriver>(std::function<void()>{}, o);
    }
};

}  // namespace

// While the writer is busy with a first write, saves pile up: each box is
// written once more, with its newest contents, in the order the boxes were
// first handed over.
TEST(SaveWriter, NewestContentsWinInTheOrderTheBoxesCame) {
    struct Save {
        const char* box;
        int n;
    };
    struct Case {
        const char* what;
        std::vector<Save> saves;  // the first is the write the writer is held in
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"saved three times while the writer is busy: written once more, last",
         {{"pref", 1}, {"pref", 2}, {"pref", 3}, {"pref", 4}},
         {"pref 1", "pref 4"}},
        {"saved again after its write began: written again after it", {{"pref", 1}, {"pref", 2}}, {"pref 1", "pref 2"}},
        {"boxes in the order they came", {{"pref", 1}, {"inv", 1}, {"game", 1}, {"biblio", 1}},
         {"pref 1", "inv 1", "game 1", "biblio 1"}},
        {"a box saved again keeps its place and takes its newest contents",
         {{"pref", 1}, {"inv", 1}, {"game", 1}, {"inv", 2}, {"pref", 2}, {"inv", 3}},
         {"pref 1", "inv 3", "game 1", "pref 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDriver d;
        auto held = std::make_shared<HeldWriter>();
        d.rt().storage().setWriteHook([held](const std::string& n, const std::string& t) { return held->write(n, t); });
        saveN(c.saves[0].box, c.saves[0].n);
        held->waitEntered();
        for (size_t i = 1; i < c.saves.size(); ++i) saveN(c.saves[i].box, c.saves[i].n);
        held->release();
        ASSERT_TRUE(d.rt().storage().flush());
        EXPECT_EQ(held->writes, c.written);
        // The disk holds the newest of each box, and the writer says so.
        std::map<std::string, int> newest;
        for (auto& s : c.saves) newest[s.box] = s.n;
        for (auto& [box, n] : newest) {
            EXPECT_EQ(onDisk(d.saveDir(), box), n) << box;
            auto w = d.rt().storage().lastWritten(box);
            ASSERT_TRUE(w) << box;
            EXPECT_EQ(std::get<double>(w->at("n")), n) << box;
        }
    }
}

// Saves still queued are written before a launch ends, before the app goes to
// the background (the system may end it there without a word) and before a
// restart reads the boxes again.
TEST(SaveWriter, QueuedSavesReachTheDiskAtExitSuspendAndRestart) {
    enum class Then { Exit, Suspend, Restart };
    const char* boxes[] = {"pref", "inv", "biblio", "game", "init"};
    for (Then then : {Then::Exit, Then::Suspend, Then::Restart}) {
        SCOPED_TRACE(static_cast<int>(then));
        Folder folder;
        const std::string& dir = folder.dir;
        ASSERT_FALSE(dir.empty());
        auto d = folder.launch();
        // A slow disk: the queue is never empty while the game saves.
        d->rt().storage().setWriteHook([](const std::string&, const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return 0;
        });
        for (int n = 1; n <= 20; ++n)
            for (auto b : boxes) saveN(b, n);
        switch (then) {
            case Then::Exit: d.reset(); break;
            case Then::Suspend: d->rt().suspend(); break;
            case Then::Restart: d->restart(); break;
        }
        for (auto b : boxes) EXPECT_EQ(onDisk(dir, b), 20) << b;
        if (then == Then::Restart) {
            for (auto b : boxes) EXPECT_EQ(d->box(b)->num("n"), 20) << b;
        }
    }
}

// With the disk full a save keeps the old file and says so once; once there is
// room again the box is written at the next save of any box, at a suspend or
// at the launch's end, and the console says it is saved at last.
TEST(SaveWriter, AFailedSaveIsMadeAgainOnceTheDiskTakesIt) {
    enum class Retry { NextSaveOfAnotherBox, Suspend, Exit };
    for (Retry retry : {Retry::NextSaveOfAnotherBox, Retry::Suspend, Retry::Exit}) {
        SCOPED_TRACE(static_cast<int>(retry));
        Folder folder;
        const std::string& dir = folder.dir;
        ASSERT_FALSE(dir.empty());
        auto d = folder.launch();
        Disk disk;
        Storage& st = d->rt().storage();
        st.setWriteHook(disk.hook());
        saveN("inv", 1);
        ASSERT_TRUE(st.flush());

        clearLoggedLines();
        disk.full = true;
        saveN("inv", 2);  // a dinosaur recorded with the disk full
        EXPECT_FALSE(st.flush());
        EXPECT_EQ(st.unsaved(), std::vector<std::string>{"inv"});
        EXPECT_EQ(onDisk(dir, "inv"), 1) << "the old file is kept";
        EXPECT_FALSE(fs::exists(dir + "/inv.json.tmp"));
        saveN("pref", 1);  // still full: one line for pref, none more for inv
        d->frames(1);
        EXPECT_FALSE(st.flush());
        EXPECT_EQ(linesWith("\"inv\"", "No space left on device"), 1);
        EXPECT_EQ(linesWith("\"pref\"", "No space left on device"), 1);

        disk.full = false;
        switch (retry) {
            case Retry::NextSaveOfAnotherBox:
                saveN("game", 1);
                EXPECT_TRUE(eventually([&] { return onDisk(dir, "inv") == 2 && onDisk(dir, "pref") == 1; }));
                break;
            case Retry::Suspend: d->rt().suspend(); break;
            case Retry::Exit: d.reset(); break;
        }
        EXPECT_EQ(onDisk(dir, "inv"), 2);
        EXPECT_EQ(onDisk(dir, "pref"), 1);
        if (d) {
            EXPECT_TRUE(d->rt().storage().flush());
            EXPECT_TRUE(d->rt().storage().unsaved().empty());
        }
        EXPECT_EQ(linesWith("\"inv\"", "saved at last"), 1);
        d.reset();
    }
}

// A launch that saved nothing has nothing to wait for, even with a hook set.
TEST(SaveWriter, ALaunchThatSavedNothingEndsAtOnce) {
    auto d = std::make_unique<TestDriver>();
    d->rt().storage().setWriteHook([](const std::string&, const std::string&) { return EIO; });
    EXPECT_TRUE(d->rt().storage().flush());
    EXPECT_TRUE(d->rt().storage().unsaved().empty());
    d.reset();
}

// A save made again after a failure never writes older contents over newer ones.
TEST(SaveWriter, ARetryNeverWritesOlderContentsOverNewer) {
    TestDriver d;
    Disk disk;
    Storage& st = d.rt().storage();
    st.setWriteHook(disk.hook());
    disk.full = true;
    saveN("inv", 1);
    EXPECT_FALSE(st.flush());
    disk.full = false;
    saveN("inv", 2);  // the newer contents replace the ones that failed
    EXPECT_TRUE(st.flush());
    saveN("pref", 1);  // nothing of inv is left to retry
    EXPECT_TRUE(st.flush());
    EXPECT_EQ(onDisk(d.saveDir(), "inv"), 2);
}

// A real small disk: the tmpfs fills up, the write fails half way, the old
// file stays whole and no temporary file is left; with room again the box goes
// through.
TEST(SaveWriter, ARealFullDiskKeepsTheOldFileAndTakesTheBoxOnceThereIsRoom) {
    Folder folder;
    const std::string& dir = folder.dir;
    ASSERT_FALSE(dir.empty());
    std::string said = testsupport::inPrivateTmpfs(dir, "64k", [&](const std::function<bool()>&) -> std::string {
        {
            auto d = folder.launch();
            Storage& st = d->rt().storage();
            auto inv = Box::open("inv");
            inv->set("n", 1);
            inv->save();
            if (!st.flush()) return "the first save did not go through";
            // Fill the disk to its last byte.
            {
                std::ofstream filler(dir + "/filler", std::ios::binary);
                std::string block(4096, 'x');
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
            }
            clearLoggedLines();
            inv->set("n", 2);
            inv->save();
            if (st.flush()) return "a save on a full disk was taken for written";
            if (onDisk(dir, "inv") != 1) return "the old file did not stay whole";
            if (fs::exists(dir + "/inv.json.tmp")) return "a temporary file was left on the full disk";
            if (linesWith("\"inv\"", "No space left on device") != 1) return "not one line says the disk is full";
            fs::remove(dir + "/filler");
            auto pref = Box::open("pref");
            pref->set("n", 1);
            pref->save();
            if (!st.flush()) return "the boxes were not saved once there was room";
        }
        if (onDisk(dir, "inv") != 2) return "the box refused by the full disk never reached it";
        return "";
    });
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said;
    EXPECT_EQ(said, "");
}

// A corrupt box in a folder that went read-only: neither keeping it aside nor
// saving works, and the console says so instead of claiming it did.
TEST(SaveWriter, AReadOnlyFolderIsReportedAsIs) {
    Folder folder;
    const std::string& dir = folder.dir;
    ASSERT_FALSE(dir.empty());
    std::string said = testsupport::inPrivateTmpfs(dir, "1m", [&](const std::function<bool()>& readOnly) -> std::string {
        { std::ofstream(dir + "/pref.json") << "{\"epoch\": \"tri"; }
        if (!readOnly()) return "skip: cannot remount read-only";
        auto d = folder.launch();
        clearLoggedLines();
        auto pref = Box::open("pref");
        if (loggedLines().size() != 1) return "not one line for the unreadable box";
        const std::string& l = loggedLines()[0];
        if (l.find("kept as pref.json.bad-") != std::string::npos) return "said kept aside though it could not be: " + l;
        if (l.find("cannot be kept aside") == std::string::npos || l.find("Read-only file system") == std::string::npos)
            return "does not say why it stays: " + l;
        if (!fs::exists(dir + "/pref.json")) return "the file went away";
        pref->set("epoch", "manoir");
        pref->save();
        if (d->rt().storage().flush()) return "a save in a read-only folder was taken for written";
        if (linesWith("\"pref\"", "Read-only file system") != 2) return "the failed save is not reported";
        return "";
    });
    if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << said;
    EXPECT_EQ(said, "");
}
