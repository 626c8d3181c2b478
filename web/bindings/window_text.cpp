/*
 * Looks a text up in a translation table built into the program and, when no whole entry fits,
 * takes it apart by entries with numbered open parts. Two tables are derived from the same rows on
 * first use and kept from then on: exact texts, and patterns split at their markers. A lookup
 * tries the exact table first, then the patterns in row order, and the first that matches wins.
 * Its open parts go through the same lookup before they are put into the translation. A text
 * nothing fits comes back unchanged.
 */
#include "window_text.h"

#include <map>
#include <string_view>
#include <vector>

namespace {

struct Text_row {
    const char* context;
    const char* source;
    const char* translation;
};

const Text_row window_texts[] = {
#include "window_texts_en.inc"
};

// The context of the core's texts in the window's translation.
constexpr std::string_view core_context = "Core_text";

// pieces has one entry more than numbers: "Row %1 of %2" gives "Row ", " of " and "" with numbers
// 1 and 2.
struct Pattern {
    std::vector<std::string> pieces;  // the fixed text around the open parts
    std::vector<int> numbers;         // the %n of each open part, in order
    std::string translation;
};

const std::map<std::string, std::string>& Plain_texts()
{
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> made;
        // emplace keeps the first translation when a source text occurs twice.
        for (const Text_row& row : window_texts)
            if (row.context == core_context) made.emplace(row.source, row.translation);
        return made;
    }();
    return texts;
}

const std::vector<Pattern>& Patterns()
{
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> made;
        for (const Text_row& row : window_texts) {
            if (row.context != core_context) continue;
            const std::string source = row.source;
            Pattern pattern;
            std::string piece;
            for (size_t i = 0; i < source.size(); ++i) {
                if (source[i] == '%' && i + 1 < source.size() && source[i + 1] >= '1' && source[i + 1] <= '9') {
                    pattern.pieces.push_back(piece);
                    pattern.numbers.push_back(source[i + 1] - '0');
                    piece.clear();
                    ++i;
                } else {
                    piece += source[i];
                }
            }
            // A text without markers is left to the exact lookup.
            if (pattern.numbers.empty()) continue;
            pattern.pieces.push_back(piece);
            pattern.translation = row.translation;
            made.push_back(pattern);
        }
        return made;
    }();
    return patterns;
}

// Matches text against pieces[from...] with open parts between them (each
// part any text, the first possible split that lets the rest match, as a
// backtracking (.*) does greedily: longest first).
bool Match(const std::string& text, size_t at, const Pattern& pattern, size_t piece, std::vector<std::string>& parts)
{
    const std::string& fixed = pattern.pieces[piece];
    if (piece == 0) {
        if (text.compare(0, fixed.size(), fixed) != 0) return false;
        return pattern.pieces.size() == 1 ? text.size() == fixed.size() : Match(text, fixed.size(), pattern, 1, parts);
    }
    const bool last = piece + 1 == pattern.pieces.size();
    for (size_t end = text.size(); end + 1 > at; --end) {  // the longest part first, as (.*) takes it
        if (last) {
            // The last piece has to finish the text, so an empty one fits only at its very end.
            if (end + fixed.size() != text.size() || text.compare(end, fixed.size(), fixed) != 0) continue;
        } else if (text.compare(end, fixed.size(), fixed) != 0) {
            continue;
        }
        // For "open %1: %2", the text "open x: y: z" gives "x: y" and "z".
        parts.push_back(text.substr(at, end - at));
        if (last || Match(text, end + fixed.size(), pattern, piece + 1, parts)) return true;
        // The rest did not fit, so this part is taken back before a shorter one is tried.
        parts.pop_back();
        if (end == 0) break;
    }
    return false;
}

std::string Translate(const std::string& text, int depth)
{
    const auto& plain = Plain_texts();
    if (const auto found = plain.find(text); found != plain.end()) return found->second;
    // The whole text is depth 0 and its parts depth 1, both of which may match patterns; parts of
    // parts get the exact lookup only, which bounds the recursion.
    if (depth > 1) return text;
    for (const Pattern& pattern : Patterns()) {
        std::vector<std::string> parts;
        if (!Match(text, 0, pattern, 0, parts)) continue;
        std::string translated = pattern.translation;
        for (size_t i = 0; i < parts.size(); ++i) {
            // Parts are placed by number, not position, so a translation may reorder them.
            const std::string marker = "%" + std::to_string(pattern.numbers[i]);
            const size_t place = translated.find(marker);
            if (place != std::string::npos) translated.replace(place, marker.size(), Translate(parts[i], depth + 1));
        }
        return translated;
    }
    return text;
}

}  // namespace

std::string Window_text(const std::string& text, bool english) { return english ? Translate(text, 0) : text; }
