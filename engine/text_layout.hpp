// Where a text breaks into lines: the forced breaks ("\n") and the word wrap
// inside a box, the same for measuring and for drawing, whatever measures the
// widths (the real fonts, or the estimate of tests without a renderer).
//
// A wrapped line breaks only at an ordinary space, and never where French
// typography keeps a mark with its word: a line never begins with : ; ! ? or »
// and never ends with «. A non-breaking space (U+00A0) is never a break. A
// word, or a run kept together, wider than the box on its own is the one
// exception: the run breaks at its spaces after all, and a single word between
// its letters.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// The width of one line, in the unit of the box.
using WidthOf = std::function<float(std::string_view line)>;

// The lines of `text`: "\n" always breaks (a trailing "\r" is dropped), and
// lines wider than `boxWidth` wrap when boxWidth > 0.
std::vector<std::string> breakLines(std::string_view text, float boxWidth, const WidthOf& widthOf);

}  // namespace engine::text
