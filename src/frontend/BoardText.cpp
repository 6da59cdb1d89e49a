#include "frontend/BoardText.h"

#include <cstdint>
#include <vector>

namespace sg {

namespace {

struct Glyph {
    std::string_view bytes;
    uint32_t code;
};

size_t sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 0;
}

/// Splits UTF-8 into characters; a byte that starts no valid sequence is skipped.
std::vector<Glyph> decode(std::string_view s) {
    static constexpr uint32_t kMinForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr uint32_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::vector<Glyph> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t len = sequenceLength(b);
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        uint32_t code = b & kLeadMask[len];
        bool ok = true;
        for (size_t k = 1; k < len && ok; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            code = (code << 6) | (c & 0x3Fu);
        }
        // Over-long forms, surrogates and values past the last character are not text.
        if (!ok || code < kMinForLen[len] || (code >= 0xD800 && code <= 0xDFFF) ||
            code > 0x10FFFF) {
            ++i;
            continue;
        }
        out.push_back({s.substr(i, len), code});
        i += len;
    }
    return out;
}

/// Advances of the printable Latin-1 characters (0x20 to 0xFF; 0 for the C1 controls) in
/// thousandths of the letter height, as the board's bold face sets them.
constexpr uint16_t kAdvance[224] = {
    300, 392, 448, 720, 598, 861, 750, 264, 393, 393, 450, 720, 327, 357, 327, 314,  //
    598, 598, 598, 598, 598, 598, 598, 598, 598, 598, 344, 344, 720, 720, 720, 499,  //
    860, 665, 655, 631, 714, 587, 587, 706, 719, 320, 320, 666, 548, 855, 719, 731,  //
    630, 731, 662, 619, 586, 698, 665, 948, 663, 623, 623, 393, 314, 393, 720, 430,  //
    430, 580, 615, 510, 615, 583, 374, 615, 612, 295, 295, 572, 295, 896, 612, 591,  //
    615, 615, 424, 512, 411, 612, 560, 794, 555, 560, 500, 612, 314, 612, 720, 0,    //
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,    //
    300, 392, 598, 598, 547, 598, 314, 430, 430, 860, 485, 555, 720, 357, 860, 430,  //
    430, 720, 377, 377, 430, 633, 547, 327, 430, 377, 485, 555, 890, 890, 890, 499,  //
    665, 665, 665, 665, 665, 665, 933, 631, 587, 587, 587, 587, 320, 320, 320, 320,  //
    720, 719, 731, 731, 731, 731, 731, 720, 731, 698, 698, 698, 698, 623, 634, 618,  //
    580, 580, 580, 580, 580, 580, 901, 510, 583, 583, 583, 583, 295, 295, 295, 295,  //
    591, 612, 591, 591, 591, 591, 591, 720, 591, 612, 612, 612, 612, 560, 615, 560,  //
};

constexpr float kEllipsis = 0.859f;  // "…"

/// Advance of one character in letter heights; anything past Latin-1 is given a full letter
/// height, which no glyph of the board's face exceeds but a few arrows.
float advance(uint32_t c) {
    if (c >= 0x20 && c <= 0xFF) return static_cast<float>(kAdvance[c - 0x20]) / 1000.0f;
    return 1.0f;
}

bool isLineBreak(uint32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool isControl(uint32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

float boardTextWidth(std::string_view text) {
    float w = 0;
    for (const Glyph& g : decode(text)) w += advance(g.code);
    return w;
}

std::string boardText(std::string_view typed, float widthInLetters) {
    std::vector<Glyph> glyphs;
    for (const Glyph& g : decode(typed)) {
        if (isLineBreak(g.code)) break;
        if (g.code == '\t')
            glyphs.push_back({" ", ' '});
        else if (!isControl(g.code))
            glyphs.push_back(g);
    }
    float total = 0;
    for (const Glyph& g : glyphs) total += advance(g.code);
    std::string out;
    if (total <= widthInLetters) {
        for (const Glyph& g : glyphs) out += g.bytes;
        return out;
    }
    float used = 0;
    for (const Glyph& g : glyphs) {
        if (used + advance(g.code) + kEllipsis > widthInLetters) break;
        used += advance(g.code);
        out += g.bytes;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\xE2\x80\xA6";
}

}  // namespace sg
