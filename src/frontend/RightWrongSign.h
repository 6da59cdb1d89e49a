#pragma once
// A tick or a cross for a right or wrong state that the game shows in green or red (the change
// given at the till, the keypad's wrong amount, a payment received), so that no step depends on
// telling the colours apart. It shows only while the player has the signs on (a reading
// setting); off, the text is exactly as the game set it.
//
// The sign goes into a badge of its own beside the text, or, without a badge, in front of the
// text itself. The state is fixed (a message that only ever means one thing) or read from the
// text's colour, which the game keeps green for right and red for wrong.

#include <string>

#include "platform/object/Component.h"

namespace sg {

class Text;

class RightWrongSign : public Behaviour<RightWrongSign> {
public:
    SG_COMPONENT(RightWrongSign);
    static void describe(ClassBuilder<RightWrongSign>& b);

    enum State : int32_t { FromColour = 0, Right = 1, Wrong = 2 };

    Ref<Text> text;  ///< the text whose state is signed
    int32_t state = FromColour;
    Ref<Text> badge;  ///< where the sign shows; null: in front of `text`
    /// The badge's disc: green or red behind the sign, hidden with it (optional).
    Ref<GameObject> disc;

    static constexpr const char* kTick = "\xE2\x9C\x93";   ///< U+2713
    static constexpr const char* kCross = "\xE2\x9C\x97";  ///< U+2717

    void onEnable() override;
    void update() override;

private:
    /// The sign for the present state ("" for none).
    const char* sign() const;
    void show();
};

}  // namespace sg
