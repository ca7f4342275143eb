#include "engine/text_layout.hpp"

namespace engine::text {

namespace {

// Marks that French sets after a space but keeps on the line of the word before.
bool opensWithAClosingMark(std::string_view word) {
    for (std::string_view mark : {":", ";", "!", "?", "»"})
        if (word.starts_with(mark)) return true;
    return false;
}
// And the one it keeps with the word after.
bool endsWithAnOpeningQuote(std::string_view word) { return word.ends_with("«"); }

std::vector<std::string_view> wordsOf(std::string_view para) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (true) {
        size_t sp = para.find(' ', pos);
        out.push_back(para.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos));
        if (sp == std::string_view::npos) break;
        pos = sp + 1;
    }
    return out;
}

// Byte offsets of the code points of a UTF-8 text.
std::vector<size_t> codePointStarts(std::string_view s) {
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    return out;
}

// Greedy filling of one paragraph's lines.
class Filler {
public:
    Filler(float box, const WidthOf& widthOf, std::vector<std::string>& out)
        : box_(box), widthOf_(widthOf), out_(out) {}

    // Puts the piece after a space on the current line, if it fits there.
    bool fits(std::string_view piece) {
        std::string line = open_ ? cur_ + ' ' + std::string(piece) : std::string(piece);
        if (widthOf_(line) > box_) return false;
        cur_ = std::move(line);
        open_ = true;
        return true;
    }
    bool fitsAlone(std::string_view piece) const { return widthOf_(piece) <= box_; }
    // Ends the current line and starts the next with the piece.
    void startLine(std::string_view piece) {
        if (open_) out_.push_back(cur_);
        cur_ = piece;
        open_ = true;
        cutWhileTooWide();
    }
    void finish() { out_.push_back(cur_); }

private:
    // A word wider than the box is cut between its letters.
    void cutWhileTooWide() {
        while (widthOf_(cur_) > box_) {
            auto starts = codePointStarts(cur_);
            if (starts.size() < 2) break;
            size_t cut = 1;
            while (cut + 1 < starts.size() && widthOf_(std::string_view(cur_).substr(0, starts[cut + 1])) <= box_)
                ++cut;
            out_.push_back(cur_.substr(0, starts[cut]));
            cur_ = cur_.substr(starts[cut]);
        }
    }

    float box_;
    const WidthOf& widthOf_;
    std::vector<std::string>& out_;
    std::string cur_;
    bool open_ = false;
};

void wrapParagraph(std::string_view para, float box, const WidthOf& widthOf, std::vector<std::string>& out) {
    auto words = wordsOf(para);
    // Runs of words that stay on one line: a word joins the run before it when
    // it opens with a closing mark, when the last word before it ends with «,
    // and when it is empty (one more space of a run of spaces).
    struct Run {
        size_t first, last;
    };
    std::vector<Run> runs;
    std::string_view lastWord;
    for (size_t i = 0; i < words.size(); ++i) {
        bool join = !runs.empty() &&
                    (words[i].empty() || opensWithAClosingMark(words[i]) || endsWithAnOpeningQuote(lastWord));
        if (join) runs.back().last = i;
        else runs.push_back({i, i});
        if (!words[i].empty()) lastWord = words[i];
    }
    auto textOf = [&](const Run& r) {
        size_t from = static_cast<size_t>(words[r.first].data() - para.data());
        size_t to = static_cast<size_t>(words[r.last].data() - para.data()) + words[r.last].size();
        return para.substr(from, to - from);
    };

    Filler line(box, widthOf, out);
    for (const Run& r : runs) {
        std::string_view run = textOf(r);
        if (line.fits(run)) continue;
        if (r.first == r.last || line.fitsAlone(run)) {
            line.startLine(run);
            continue;
        }
        // Too wide for a line of its own: the run breaks at its spaces after all.
        for (size_t i = r.first; i <= r.last; ++i)
            if (!line.fits(words[i])) line.startLine(words[i]);
    }
    line.finish();
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, float boxWidth, const WidthOf& widthOf) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (boxWidth <= 0 || widthOf(para) <= boxWidth) out.emplace_back(para);
        else wrapParagraph(para, boxWidth, widthOf, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace engine::text
