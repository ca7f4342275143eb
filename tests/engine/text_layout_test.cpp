// Where wrapped texts break: French marks stay with their words, a
// non-breaking space never breaks, with a width of one unit a letter and with
// the real fonts the game's texts are drawn in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/fonts.hpp"
#include "engine/text_layout.hpp"

using engine::text::breakLines;

namespace {

// One unit a code point: the box width is the number of letters a line holds.
float letters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return static_cast<float>(n);
}

const std::string nbsp = "\u00a0";

}  // namespace

TEST(TextLayout, MarksStayWithTheirWordsAndNonBreakingSpacesHold) {
    struct Case {
        const char* what;
        std::string text;
        float box;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Where a plain word wrap would open the next line with the mark.
        {"! after a space", "Objet trouvé !", 12, {"Objet", "trouvé !"}},
        {": after a space", "il chassait en embuscade : il restait", 24, {"il chassait en", "embuscade : il restait"}},
        {"; after a space", "elle marche ; il court", 11, {"elle", "marche ; il", "court"}},
        {"? after a space", "Pourquoi donc ?", 13, {"Pourquoi", "donc ?"}},
        // « would end a line and » open the next one.
        {"guillemets",
         "son nom, « lézard casqué », vient",
         14,
         {"son nom,", "« lézard", "casqué »,", "vient"}},
        {"two spaces after «", "grec : «  lézard à bras »", 9, {"grec :", "«  lézard", "à bras »"}},
        // A non-breaking space is part of its word.
        {"number and unit", "jusqu'à 2" + nbsp + "tonnes.", 10, {"jusqu'à", "2" + nbsp + "tonnes."}},
        {"non-breaking space before !",
         "Elle flotte sur l'eau" + nbsp + "!",
         21,
         {"Elle flotte sur", "l'eau" + nbsp + "!"}},
        {"inside guillemets",
         "le «" + nbsp + "roi" + nbsp + "» des",
         8,
         {"le", "«" + nbsp + "roi" + nbsp + "»", "des"}},
        // What the rule leaves alone.
        {"plain words", "le petit chat", 8, {"le petit", "chat"}},
        {"a text that fits", "Objet trouvé !", 14, {"Objet trouvé !"}},
        {"forced breaks without a box", "un\ndeux", 0, {"un", "deux"}},
        {"forced break before a mark", "voici\n: la Pangée", 40, {"voici", ": la Pangée"}},
        // Too wide for any line: a run kept together breaks at its spaces after
        // all, a single word between its letters.
        {"run wider than its box", "grec : « x »", 5, {"grec", ":", "« x »"}},
        {"word wider than its box", "Parasaurolophus", 6, {"Parasa", "urolop", "hus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(breakLines(c.text, c.box, letters), c.lines);
    }
}

// The quoted texts of the cards keep their own spacing (a space before the
// mark, inside the guillemets); the game's own texts use non-breaking spaces.
// At every box width, in the fonts the game draws them in, a break only ever
// takes the place of an ordinary space, and never next to a mark.
TEST(TextLayout, RealFontsKeepTheMarksAtEveryBoxWidth) {
    engine::render::FontLibrary lib("/nonexistent-assets");
    struct Case {
        const char* font;
        int size;
        std::string text;
    };
    const Case cases[] = {
        {"Helvetica-Oblique", 28, "qui signifie en grec : « roi des lézards tyrans » "},
        {"Helvetica", 28, "Il vivait au Trias supérieur, \nil y a 220 millions d'années ; on le sait !"},
        {"Avenir", 32,
         "Le Corythosaurus doit son nom, «" + nbsp + "lézard casqué" + nbsp + "», à sa crête" + nbsp +
             ": elle ressemble à un casque" + nbsp + "! Pesait-il 4" + nbsp + "tonnes" + nbsp + "?"},
        {"AvenirNext-Medium", 40, "Pourquoi ? Parce que ! Voici : « une pierre ponce » ; elle flotte."},
    };
    auto opensWithMark = [](const std::string& l) {
        for (const char* m : {":", ";", "!", "?", "»", "\u00a0"})
            if (l.starts_with(m)) return true;
        return false;
    };
    for (const auto& c : cases) {
        TTF_Font* f = lib.font(c.font, c.size);
        ASSERT_NE(f, nullptr) << c.font;
        for (int box = 320; box <= 900; box += 4) {
            SCOPED_TRACE(std::string(c.font) + " in a box " + std::to_string(box) + " wide");
            auto layout = engine::render::FontLibrary::layout(f, c.text, box);
            std::string joined;
            for (size_t i = 0; i < layout.lines.size(); ++i) {
                const std::string& l = layout.lines[i];
                EXPECT_LE(layout.widths[i], box) << l;
                if (i > 0) {
                    EXPECT_FALSE(opensWithMark(l)) << l;
                    joined += joined.ends_with('\n') ? "" : " ";
                }
                EXPECT_FALSE(l.ends_with("«") || l.ends_with("\u00a0")) << l;
                joined += l;
                if (c.text.find(joined + "\n") == 0) joined += "\n";
            }
            // Nothing lost or added: each break stood for one ordinary space.
            EXPECT_EQ(joined, c.text);
        }
    }
}
