/*
 * Marks a text as right or wrong with a tick or a cross. onEnable() and update() both run show(),
 * which asks sign() for the mark and puts it in the badge or in front of the text. The mark is
 * worked out afresh each time, so a change of state, colour or setting shows at the next update.
 */
#include "frontend/RightWrongSign.h"

#include <string_view>

#include "frontend/PlayerSettings.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr Color kRight = Color::rgb(76, 175, 110);
constexpr Color kWrong = Color::rgb(220, 84, 76);

/// Takes a sign (and the space after it) off the front of `s`.
void dropSign(std::string& s) {
    for (std::string_view mark : {RightWrongSign::kTick, RightWrongSign::kCross}) {
        const std::string prefix = std::string(mark) + " ";
        if (s.starts_with(prefix)) s.erase(0, prefix.size());
    }
}

}  // namespace

void RightWrongSign::describe(ClassBuilder<RightWrongSign>& b) {
    b.field("text", &RightWrongSign::text)
        .field("state", &RightWrongSign::state)
        .field("badge", &RightWrongSign::badge)
        .field("disc", &RightWrongSign::disc);
}

const char* RightWrongSign::sign() const {
    if (state == Right) return kTick;
    if (state == Wrong) return kCross;
    const Text* t = text.get();
    if (!t) return "";
    // Green must lead red by more than 0.2, so white or grey text, with its channels alike, gets
    // no sign.
    if (t->color.g > t->color.r + 0.2f) return kTick;
    if (t->color.r > t->color.g + 0.2f) return kCross;
    return "";
}

void RightWrongSign::onEnable() {
    show();
}

void RightWrongSign::update() {
    show();
}

void RightWrongSign::show() {
    Text* t = text.get();
    if (!t) return;
    const bool on = PlayerSettings::current().signs != 0;
    const std::string mark = on ? sign() : "";
    if (Text* b = badge.get()) {
        b->text = mark;
        // An empty mark also takes kWrong, but then the disc is inactive or the badge's text is
        // empty.
        const Color c = mark == kTick ? kRight : kWrong;
        if (GameObject* d = disc.get()) {
            d->setActive(!mark.empty());
            if (auto* img = d->getComponent<Image>()) img->color = c;
        } else {
            b->color = c;
        }
        return;
    }
    // The old sign comes off before a new one goes on; otherwise each update would add another.
    std::string shown = t->text;
    dropSign(shown);
    if (!mark.empty()) shown = mark + " " + shown;
    if (shown != t->text) t->text = shown;
}

}  // namespace sg
