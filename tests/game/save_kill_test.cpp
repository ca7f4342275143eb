// Tablets get switched off in the middle of anything. The game saves its
// boxes in a loop in a child process that is killed (SIGKILL) at random
// moments; after each kill every box file must read back whole, old or new
// and never torn, no older than the last write the save writer finished, and
// the game must start from it.
//
// DINO_SAVE_KILLS sets the number of kills (1,000 unless told).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <random>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/storage.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {

const char* const boxes[] = {"pref", "init", "inv", "biblio", "game"};
constexpr size_t boxCount = std::size(boxes);

// What the saving child tells the parent, in memory they share: per box, the
// generation of the last write that the save writer finished, and of the last
// save handed to it.
struct Finished {
    std::atomic<long> gen[boxCount];
    std::atomic<long> handed[boxCount];
    // When each generation was handed over (steady clock, ns), in a ring.
    static constexpr long ring = 1 << 14;
    std::atomic<int64_t> handedAt[boxCount][ring];
};

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int killsToRun() {
    const char* n = std::getenv("DINO_SAVE_KILLS");
    int kills = n ? std::atoi(n) : 0;
    return kills > 0 ? kills : 1000;
}

// The keys of one generation: each tells the same generation in its own way,
// and the padding changes the file's length from one save to the next.
std::string checkOf(long gen) {
    std::string check = "g";
    check += std::to_string(gen);
    return check;
}

void writeGeneration(Box& b, long gen) {
    b.set("soak_gen", static_cast<double>(gen));
    b.set("soak_check", checkOf(gen));
    b.set("soak_pad", std::string(static_cast<size_t>(gen % 997), 'x'));
}

// "" when the values hold one whole generation; `gen` is set to it.
std::string wholeGeneration(const std::map<std::string, Value>& v, long& gen) {
    auto g = v.find("soak_gen"), c = v.find("soak_check"), p = v.find("soak_pad");
    if (g == v.end() && c == v.end() && p == v.end()) {
        gen = 0;  // not written yet
        return "";
    }
    if (g == v.end() || c == v.end() || p == v.end()) return "keys of one save are missing";
    gen = static_cast<long>(std::get<double>(g->second));
    if (std::get<std::string>(c->second) != checkOf(gen)) return "keys of two saves are mixed";
    if (std::get<std::string>(p->second).size() != static_cast<size_t>(gen % 997)) return "the padding is torn";
    return "";
}

// Boots the game, tells the parent it is saving, then saves until killed,
// noting after each frame which generations the writer has finished.
[[noreturn]] void saveForever(const std::string& dir, int readyFd, Finished& finished) {
    setLogQuiet(true);
    Options o;
    o.headless = true;
    o.saveDir = dir;
    Runtime rt(o);
    game::boot();
    char one = 1;
    if (::write(readyFd, &one, 1) != 1) std::_Exit(3);
    ::close(readyFd);
    for (;;) {
        for (size_t i = 0; i < boxCount; ++i) {
            auto b = Box::open(boxes[i]);
            long gen = static_cast<long>(b->num("soak_gen")) + 1;
            writeGeneration(*b, gen);
            finished.handedAt[i][gen % Finished::ring] = nowNs();
            b->save();
            finished.handed[i] = gen;
        }
        rt.advanceFrames(1);
        for (size_t i = 0; i < boxCount; ++i) {
            auto w = rt.storage().lastWritten(boxes[i]);
            if (!w) continue;
            auto g = w->find("soak_gen");
            if (g != w->end()) finished.gen[i] = static_cast<long>(std::get<double>(g->second));
        }
    }
}

}  // namespace

TEST(SavesUnderKill, EveryBoxReadsBackWholeAndTheGameStartsFromIt) {
    TestDriver holder;  // owns the save folder
    std::string dir = holder.saveDir();
    std::mt19937 rng(20240611);
    std::map<std::string, long> last;
    int kills = 0, killedMidSave = 0;
    long saves = 0;
    double mostLostMs = 0;
    const int rounds = killsToRun();
    void* shared = ::mmap(nullptr, sizeof(Finished), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* finished = new (shared) Finished{};
    for (int round = 0; round < rounds; ++round) {
        // The launch that looked at the boxes has written what it had to
        // before the next child writes the same files.
        holder.rt().storage().flush();
        for (auto& g : finished->gen) g = 0;
        for (auto& g : finished->handed) g = 0;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            saveForever(dir, ready[1], *finished);
        }
        ::close(ready[1]);
        char got = 0;
        ASSERT_EQ(::read(ready[0], &got, 1), 1) << "the saving child did not start";
        ::close(ready[0]);
        // The kill lands somewhere in the saving loop.
        ::usleep(std::uniform_int_distribution<unsigned>(200, 6000)(rng));
        int64_t killedAt = nowNs();
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended by itself";
        ++kills;
        if (fs::exists(dir + "/pref.json.tmp") || fs::exists(dir + "/game.json.tmp")) ++killedMidSave;

        for (size_t i = 0; i < boxCount; ++i) {
            const std::string name = boxes[i];
            std::string path = dir + "/" + name + ".json";
            if (!fs::exists(path)) {
                ASSERT_EQ(finished->gen[i].load(), 0) << name << " is gone though the writer finished a write of it";
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto parsed = Storage::parse(text);
            ASSERT_TRUE(parsed.ok) << name << " after kill " << kills << ": " << parsed.why;
            long gen = 0;
            ASSERT_EQ(wholeGeneration(parsed.values, gen), "") << name << " after kill " << kills;
            ASSERT_GE(gen, last[name]) << name << " went back to an older save";
            ASSERT_GE(gen, finished->gen[i].load()) << name << " is older than the last write the writer finished";
            // The saves the kill cost: those handed over after the one on the disk.
            long handed = finished->handed[i];
            if (handed > gen) {
                ASSERT_LT(handed - gen, Finished::ring);
                mostLostMs = std::max(mostLostMs, (killedAt - finished->handedAt[i][(gen + 1) % Finished::ring]) / 1e6);
            }
            saves += gen - last[name];
            last[name] = gen;
        }

        // The game starts from what the kill left, reading every box cleanly.
        clearLoggedLines();
        setLogQuiet(true);
        holder.restart();
        holder.advance(100);
        setLogQuiet(false);
        for (auto& l : loggedLines()) EXPECT_EQ(l.find("unreadable"), std::string::npos) << l;
        for (auto name : boxes) EXPECT_EQ(static_cast<long>(holder.box(name)->num("soak_gen")), last[name]) << name;
    }
    ::munmap(shared, sizeof(Finished));
    std::printf(
        "saves under kill: %d kills, %ld saves survived, %d kills left a save half written, a kill lost at most the saves of "
        "the last %.1f ms (still queued), no torn box\n",
        kills, saves, killedMidSave, mostLostMs);
    EXPECT_EQ(kills, rounds);
    EXPECT_GT(saves, 0);            // the child got to save between kills
    EXPECT_GT(killedMidSave, 0);    // and some kills landed in the middle of a save
}
