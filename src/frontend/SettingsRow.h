#pragma once
// One line of the settings panel: a setting (by its stored key) and the controls that set it,
// either a slider with its value beside it (an amount: a volume, a speed, the field of view) or
// a row of option buttons (a choice, or a switch as Off / On). A change applies at once
// (PlayerSettings::apply) and is stored under the setting's key: a choice as it is made, a
// slider when it is let go (a slider of a volume then plays that sound's sample).

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class Button;
class Slider;
class Text;

class SettingsRow : public Behaviour<SettingsRow> {
public:
    SG_COMPONENT(SettingsRow);
    static void describe(ClassBuilder<SettingsRow>& b);

    enum Kind : int32_t { Amount = 0, Choice = 1 };

    std::string key;         ///< the setting's stored key ("pref_musicVolume")
    int32_t kind = Amount;   ///< a Kind
    int32_t step = 1;        ///< an amount moves in steps of this (the slider and the arrow keys)
    std::string unit;        ///< shown after an amount ("%")
    int32_t sampleBus = -1;  ///< an AudioBus whose sample plays when the value is let go; -1: none
    Ref<Slider> slider;
    Ref<Text> valueText;
    std::vector<Ref<Button>> options;  ///< a choice's buttons, value 0 first

    // Bound to the controls.
    void Slide(float value);  ///< the slider moved: applies the value
    void Released();          ///< the slider was let go: stores it, plays the sample
    void Choose(int32_t value);

    /// Shows the value the game follows now.
    void refresh();
    /// The arrow keys: one step (or option) down (-1) or up (+1), stored at once.
    void adjust(int32_t direction);
    /// Enter: a choice moves to its next option (a switch flips); an amount stays.
    void activate();

    void onDisable() override;

private:
    int32_t value() const;
    /// Applies `v` (brought within the setting's range and steps); true when it changed.
    bool change(int32_t v);
    void store();
    bool m_unstored = false;  ///< applied by a slider still held
};

}  // namespace sg
