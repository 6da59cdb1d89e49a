#pragma once
// What a name board shows of a typed store name: the first line only, as typed, cut (at a
// whole character, with an ellipsis) where it would run over the board's face. The stored name
// stays exactly as typed; only the board's text is cut.

#include <string>
#include <string_view>

namespace sg {

/// Room on the boards, in letter heights: the gameplay board's face is 3.6 wide with letters
/// 0.28 high (a twentieth of a unit kept free at each end); the story's shop board leaves at
/// least as much room. "MAPLE LANE OUTFITTERS" (12.4) just fits.
constexpr float kBoardWidthInLetters = 3.5f / 0.28f;

/// Width of the text in letter heights, as the board's bold face sets it.
float boardTextWidth(std::string_view text);

/// The board's text for a typed name: the first line, invalid bytes and control characters
/// dropped, then cut to `widthInLetters` with a trailing "…" when it does not fit.
std::string boardText(std::string_view typed, float widthInLetters = kBoardWidthInLetters);

}  // namespace sg
