/*
 * Turns a game font name and a pixel size into an open SDL_ttf font, and breaks and measures text
 * with it. FontLibrary::font gets a file from resolve, which looks in the assets first and then
 * asks fontconfig for each of the fontCandidates in turn. Files are remembered by name and fonts
 * by name and size, failures included, so asking again for the same pair neither searches nor
 * logs. The library owns the fonts it hands out and closes them in its destructor. TtfMeasurer
 * measures through the same font and layout calls.
 */
#include "engine/render/fonts.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <filesystem>

#include "engine/log.hpp"
#include "engine/text_layout.hpp"

namespace engine::render {

namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Installed families that stand in for the game's fonts.
struct Substitute {
    const char* name;  // a game font name, or a prefix ending in '*'
    FontFace face;
};
// The first match wins. A name without '*' matches only itself, so "Helvetica-Bold" needs its own
// row, and "Helvetica-Light" matches none and is looked up under its own family.
const Substitute substitutes[] = {
    {"Lobster", {"Lobster Two", false, false}},
    {"Helvetica", {"Liberation Sans", false, false}},
    {"Helvetica-Bold", {"Liberation Sans", true, false}},
    {"AvenirNext-*", {"Liberation Sans", false, false}},
};

bool matches(const char* pattern, const std::string& name) {
    std::string p = pattern;
    // Compares everything before the '*': for "AvenirNext-*" the first 11 characters, so plain
    // "AvenirNext" does not match.
    if (!p.empty() && p.back() == '*') return name.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
    return p == name;
}

// Weight and slant from the style part of a name ("AvenirNext-DemiBoldItalic").
void styleOf(const std::string& name, FontFace& f) {
    // Flags are switched on, never off, so what the face already had stays. "DemiBold" counts as
    // bold because it contains "Bold"; a name without a dash changes nothing.
    auto dash = name.find('-');
    std::string style = dash == std::string::npos ? "" : name.substr(dash + 1);
    if (contains(style, "Bold") || contains(style, "Heavy") || contains(style, "Black")) f.bold = true;
    if (contains(style, "Italic") || contains(style, "Oblique")) f.italic = true;
}

// Returns the font's path, or an empty string when no font of that family is installed. The index
// is written only along with a path.
std::string lookupFontconfig(const FontFace& face, long& index) {
    if (!FcInit()) return "";
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig expects both substitutions to be applied to the pattern before FcFontMatch.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string path;
    if (match) {
        // fontconfig always answers something: only take a font of the family asked for.
        bool sameFamily = false;
        FcChar8* fam = nullptr;
        // A font can carry several family names, so all are compared, ignoring case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(fam), face.family.c_str()) == 0) sameFamily = true;
        FcChar8* file = nullptr;
        int idx = 0;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) index = idx;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

int widthOf(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

// Faces to try, best first. "AvenirNext-DemiBoldItalic" gives Liberation Sans, AvenirNext and
// DejaVu Sans, each bold italic, and then plain DejaVu Sans.
std::vector<FontFace> fontCandidates(const std::string& name) {
    std::vector<FontFace> out;
    FontFace own;
    own.family = name.substr(0, name.find('-'));
    styleOf(name, own);
    for (const auto& s : substitutes) {
        if (!matches(s.name, name)) continue;
        FontFace f = s.face;
        // A prefix row covers many styles, so weight and slant are read from the name; an exact
        // row keeps its own flags.
        if (s.name[std::char_traits<char>::length(s.name) - 1] == '*') styleOf(name, f);
        out.push_back(f);
        break;
    }
    if (!own.family.empty()) out.push_back(own);
    out.push_back({"DejaVu Sans", own.bold, own.italic});
    out.push_back({"DejaVu Sans", false, false});
    return out;
}

FontLibrary::FontLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logLine(std::string("text: the font renderer could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. Null entries are remembered failures.
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

const FontLibrary::File& FontLibrary::resolve(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    File file;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The order decides when several files share the name. The upper-case endings matter where
    // file names are case-sensitive.
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF"}) {
        fs::path p = fs::path(assetsDir_) / "fonts" / (name + ext);
        if (!name.empty() && fs::is_regular_file(p, ec)) {
            file.path = p.string();
            file.fromAssets = true;
            break;
        }
    }
    if (file.path.empty()) file = systemFile(name);
    return files_.emplace(name, file).first->second;
}

FontLibrary::File FontLibrary::systemFile(const std::string& name) {
    File file;
    for (const auto& face : fontCandidates(name)) {
        file.path = lookupFontconfig(face, file.index);
        if (!file.path.empty()) return file;
    }
    // Tried when fontconfig found none of the candidates. If this is absent too, the empty path is
    // remembered and font() returns null for the name.
    const char* last = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::exists(last, ec)) file.path = last;
    else logLine("text: no font found for \"" + name + "\"; its texts are not drawn");
    return file;
}

TTF_Font* FontLibrary::font(const std::string& name, int px) {
    if (!ttfReady_ || px <= 0) return nullptr;
    // Clamped before the key is made, so all sizes above 1024 share one open font.
    px = std::min(px, 1024);
    auto key = std::make_pair(name, px);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const File& file = resolve(name);
    TTF_Font* f = nullptr;
    if (!file.path.empty()) {
        f = TTF_OpenFontIndex(file.path.c_str(), px, file.index);
        if (!f && file.fromAssets) {
            // A broken file in the assets: the system's font for that name
            // from now on, for every size.
            logLine("text: cannot open the font " + file.path + " (" + TTF_GetError() + "); using the system's font for \"" +
                    name + "\"");
            File fallback = systemFile(name);
            // This is the entry that the reference above points to, so later sizes start from the
            // system's file. Sizes already open keep their font.
            files_[name] = fallback;
            if (!fallback.path.empty()) f = TTF_OpenFontIndex(fallback.path.c_str(), px, fallback.index);
        }
        if (!f) logLine("text: cannot open the font " + files_[name].path + ": " + TTF_GetError());
    }
    // A null is stored as well, so a failed name and size is not tried again.
    open_[key] = f;
    return f;
}

// The font must not be null. The width is that of the widest line and the height is the line count
// times the line skip: 3 lines at 20 make 60.
TextLayout FontLibrary::layout(TTF_Font* f, const std::string& text, int wrapPx) {
    TextLayout out;
    out.lineSkip = TTF_FontLineSkip(f);
    auto width = [f](std::string_view line) { return static_cast<float>(widthOf(f, std::string(line))); };
    out.lines = text::breakLines(text, static_cast<float>(wrapPx), width);
    for (const auto& line : out.lines) {
        out.widths.push_back(widthOf(f, line));
        out.width = std::max(out.width, out.widths.back());
    }
    out.height = static_cast<int>(out.lines.size()) * out.lineSkip;
    return out;
}

TextMetrics TtfMeasurer::measure(const std::string& text, const std::string& font, float size, float boxWidth) {
    // Rounded to the nearest whole pixel size: 12.5 becomes 13, and anything below 0.5 becomes 0
    // and yields no font.
    int px = static_cast<int>(std::lround(size));
    TTF_Font* f = lib_->font(font, px);
    // Without a font the text has no height, but a given box keeps its width.
    if (!f || px <= 0) return {boxWidth > 0 ? boxWidth : 0, 0};
    // Laid out at the text's own size: one content unit is one pixel here.
    TextLayout l = FontLibrary::layout(f, text, boxWidth > 0 ? static_cast<int>(std::floor(boxWidth)) : 0);
    // With a box the box's width is reported, not the widest line's. Wrapping used the width
    // rounded down, so a box of 100.7 wraps at 100.
    return {boxWidth > 0 ? boxWidth : static_cast<float>(l.width), static_cast<float>(l.height)};
}

}  // namespace engine::render
