/*
 * Ties one stored setting to its slider or option buttons. Slide(), Choose(), adjust() and
 * activate() all lead to change(), which applies the value and refreshes the controls, while
 * store() writes the setting in force to the store. Dragging a slider applies each new value but
 * leaves m_unstored set until Released() or onDisable() stores the last one.
 */
#include "frontend/SettingsRow.h"

#include <algorithm>
#include <cmath>

#include "frontend/AudioManager.h"
#include "frontend/PlayerSettings.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr Color kChosen = Color::rgb(66, 133, 214);
constexpr Color kOther = Color::rgb(222, 226, 234);
constexpr Color kChosenText = Color::rgb(255, 255, 255);
constexpr Color kOtherText = Color::rgb(56, 62, 78);

}  // namespace

void SettingsRow::describe(ClassBuilder<SettingsRow>& b) {
    using R = SettingsRow;
    b.field("key", &R::key)
        .field("kind", &R::kind)
        .field("step", &R::step)
        .field("unit", &R::unit)
        .field("sampleBus", &R::sampleBus)
        .field("slider", &R::slider)
        .field("valueText", &R::valueText)
        .field("options", &R::options)
        .method("Slide", &R::Slide)
        .method("Released", &R::Released)
        .method("Choose", &R::Choose);
}

int32_t SettingsRow::value() const {
    const PlayerSettings::Field* f = PlayerSettings::field(key);
    return f ? PlayerSettings::current().*(f->value) : 0;
}

bool SettingsRow::change(int32_t v) {
    const PlayerSettings::Field* f = PlayerSettings::field(key);
    if (!f) {
        log::warn("settings panel: no setting is stored under '" + key + "'");
        return false;
    }
    const int32_t lo = PlayerSettings::minimum(*f), hi = PlayerSettings::maximum(*f);
    const int32_t s = std::max(1, step);
    // With a range of 50 to 200 and steps of 10, 87 gives 50 + (37 + 5) / 10 * 10 = 90. Clamping
    // comes last, since rounding up can pass the maximum.
    v = std::clamp(lo + (v - lo + s / 2) / s * s, lo, hi);  // onto the steps from the minimum
    PlayerSettings next = PlayerSettings::current();
    const bool changed = next.*(f->value) != v;
    if (changed) {
        next.*(f->value) = v;
        PlayerSettings::apply(next);
    }
    // Runs even when nothing changed, so a slider dragged between two steps is set back onto the
    // step.
    refresh();
    return changed;
}

void SettingsRow::store() {
    m_unstored = false;
    // An unknown key is not written; value() reads 0 for it, which is no real setting.
    if (PlayerSettings::field(key)) Settings::SetInt(key, value());
}

void SettingsRow::Slide(float v) {
    if (std::isnan(v)) return;
    // Only ever sets the flag: a later move that changes nothing must not forget an earlier one
    // still to be stored.
    if (change(static_cast<int32_t>(std::lround(v)))) m_unstored = true;
}

void SettingsRow::Released() {
    store();
    if (sampleBus >= 0) AudioManager::playSample(sampleBus);
}

void SettingsRow::Choose(int32_t v) {
    change(v);
    store();
}

void SettingsRow::adjust(int32_t direction) {
    const int32_t d = direction < 0 ? -1 : 1;
    if (kind == Choice) {
        // change() limits the result, so the arrow keys stop at the first and last values, where
        // activate() wraps round.
        Choose(value() + d);
        return;
    }
    // At an end of the range nothing changes, so nothing is stored and no sample plays.
    if (change(value() + d * std::max(1, step))) Released();
}

void SettingsRow::activate() {
    if (kind != Choice || options.empty()) return;
    const int32_t n = static_cast<int32_t>(options.size());
    // With two options, 0 goes to 1 and 1 to (1 + 1) % 2 = 0, which flips a switch.
    Choose((value() + 1) % n);
}

void SettingsRow::refresh() {
    const int32_t v = value();
    if (Slider* s = slider.get()) {
        // The range goes in before the value, so the value is set against this setting's own
        // limits.
        if (const PlayerSettings::Field* f = PlayerSettings::field(key))
            s->setRange(static_cast<float>(PlayerSettings::minimum(*f)),
                        static_cast<float>(PlayerSettings::maximum(*f)));
        s->setValue(static_cast<float>(v));
    }
    if (Text* t = valueText.get()) t->text = std::to_string(v) + unit;
    for (size_t i = 0; i < options.size(); ++i) {
        Button* b = options[i].get();
        GameObject* o = b ? b->gameObject() : nullptr;
        if (!o) continue;
        const bool chosen = static_cast<int32_t>(i) == v;
        if (auto* img = o->getComponent<Image>()) img->color = chosen ? kChosen : kOther;
        if (auto* label = o->getComponentInChildren<Text>())
            label->color = chosen ? kChosenText : kOtherText;
    }
}

void SettingsRow::onDisable() {
    // A slider still held when the panel closes keeps what it was moved to.
    if (m_unstored) store();
}

}  // namespace sg
