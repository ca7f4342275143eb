// Small sound and film files made with FFmpeg's own generators while the tests
// run (odd picture sizes, clips joined end to end, cut-short containers), and
// other files the tests write, in a folder of the test process that goes with
// it. Nothing made here is committed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace made {

namespace fs = std::filesystem;

// A temporary folder of the test process, removed with it; `kind` names it.
class Media {
public:
    explicit Media(const std::string& kind = "media") {
        static int made = 0;
        dir_ = fs::temp_directory_path() /
               ("dino-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::create_directories(dir_);
    }
    ~Media() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    std::string dir() const { return dir_.string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs ffmpeg with `args` and the file `name` as its output; the file's path.
    std::string make(const std::string& name, const std::string& args) const {
        std::string out = path(name);
        std::string cmd = "ffmpeg -hide_banner -loglevel error -nostdin -y " + args + " \"" + out + "\"";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << "could not make " << name << " with: " << cmd;
        return out;
    }

    // Files put end to end, byte after byte (streams that may follow one another: ADTS, MPEG-TS).
    std::string join(const std::string& name, std::initializer_list<std::string> parts) const {
        std::string bytes;
        for (auto& p : parts) bytes += read(p);
        write(name, bytes);
        return path(name);
    }

    // The first `bytes` of a file: a download or a copy that stopped short.
    std::string cut(const std::string& name, const std::string& from, size_t bytes) const {
        write(name, read(from).substr(0, bytes));
        return path(name);
    }

    std::string read(const std::string& nameOrPath) const {
        fs::path p = fs::path(nameOrPath).is_absolute() ? fs::path(nameOrPath) : dir_ / nameOrPath;
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes a file at a path inside the folder, making its sub-folders.
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

private:
    fs::path dir_;
};

// The pitch of one channel of interleaved 16-bit stereo over `frames` frames,
// from its zero crossings.
inline double toneHz(const int16_t* stereo, size_t frames, int channel, int rate = 44100) {
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i)
        if ((stereo[2 * (i - 1) + channel] < 0) != (stereo[2 * i + channel] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(frames) / rate);
}

// The loudest sample of one channel, 0..32768.
inline int peak(const int16_t* stereo, size_t frames, int channel) {
    int p = 0;
    for (size_t i = 0; i < frames; ++i) p = std::max(p, std::abs(static_cast<int>(stereo[2 * i + channel])));
    return p;
}

}  // namespace made
