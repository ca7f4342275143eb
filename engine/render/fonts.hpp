// Fonts of the game by name: the assets' fonts/ folder, then the installed
// fonts through one table of substitutes, then DejaVu Sans. Text layout
// (forced breaks, word wrap) shared by measuring and drawing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_internal.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// One installed family a game font name stands for.
struct FontFace {
    std::string family;
    bool bold = false, italic = false;
};
// The families to try for a game font name, best first (DejaVu Sans last).
std::vector<FontFace> fontCandidates(const std::string& name);

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels of each line
    int lineSkip = 0;
    int width = 0;   // widest line
    int height = 0;  // lines * lineSkip
};

class FontLibrary {
public:
    explicit FontLibrary(std::string assetsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file and face index a game font name resolves to; empty when none.
    struct File {
        std::string path;
        long index = 0;
        bool fromAssets = false;  // the assets' fonts/ folder, not the system
    };
    const File& resolve(const std::string& name);
    // The font at a pixel size (opened once); nullptr when no font can be had.
    // A file of the assets that does not open gives way to the system's font
    // for that name, as a missing one does.
    TTF_Font* font(const std::string& name, int px);
    // Breaks a text into lines at this font's widths (engine/text_layout.hpp):
    // "\n" always, and words wrapped inside wrapPx when > 0.
    static TextLayout layout(TTF_Font* f, const std::string& text, int wrapPx);

private:
    File systemFile(const std::string& name);
    std::string assetsDir_;
    std::map<std::string, File> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    bool ttfReady_ = false;
};

// Text sizes from the real fonts, in content units.
class TtfMeasurer : public TextMeasurer {
public:
    explicit TtfMeasurer(std::shared_ptr<FontLibrary> lib) : lib_(std::move(lib)) {}
    TextMetrics measure(const std::string& text, const std::string& font, float size, float boxWidth) override;

private:
    std::shared_ptr<FontLibrary> lib_;
};

}  // namespace engine::render
