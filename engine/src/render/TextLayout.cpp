/*
 * Breaks text at newlines into paragraphs, then, for a positive width, fills lines greedily word
 * by word and cuts words that are too wide between characters. Each test measures the whole
 * candidate line instead of adding up word widths.
 */
#include "render/TextLayout.h"

namespace eng::render {

namespace {

// Rounding in font metrics must not push a line that just fits onto the next one.
constexpr float kFitTolerance = 0.01f;

// Keeps empty parts, and an empty text gives one empty part. breakLines() needs them for blank
// lines; wrapParagraph() skips them, which folds runs of spaces into one.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Breaks one word that is too wide on its own; every full piece goes to `lines`, the last piece
// is returned so the next word can join it.
std::string breakWord(const std::string& word, float maxWidth, const MeasureText& measure,
                      std::vector<std::string>& lines) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        size_t length = utf8CharLength(word, i);
        std::string character = word.substr(i, length);
        i += length;
        // The check for an empty piece lets a character that is too wide alone still take a line,
        // and keeps empty lines out.
        if (!piece.empty() && measure(piece + character) > maxWidth + kFitTolerance) {
            lines.push_back(piece);
            piece = character;
        } else {
            piece += character;
        }
    }
    return piece;
}

void wrapParagraph(const std::string& paragraph, float maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
    std::string current;
    for (const std::string& word : splitOn(paragraph, ' ')) {
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (measure(candidate) <= maxWidth + kFitTolerance) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) lines.push_back(current);
        // At width 5 with one unit per character, "ab abcdefg" gives the lines "ab" and "abcde"
        // and leaves "fg" in current.
        current = measure(word) <= maxWidth + kFitTolerance ? word : breakWord(word, maxWidth, measure, lines);
    }
    // Pushed even when empty, so a blank paragraph, or one of spaces alone, still takes a line.
    lines.push_back(current);
}

}  // namespace

size_t utf8CharLength(const std::string& text, size_t i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 is 11000011 in binary, so 2. Needs i <
    // text.size().
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A character cut off by the end counts as single bytes, so the loop below stays inside the
    // text.
    if (i + length > text.size()) return 1;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

std::vector<std::string> breakLines(const std::string& text, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (std::string paragraph : splitOn(text, '\n')) {
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth > 0.0f) wrapParagraph(paragraph, maxWidth, measure, lines);
        else lines.push_back(std::move(paragraph));
    }
    return lines;
}

}  // namespace eng::render
