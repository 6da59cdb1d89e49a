// The settings panel's card: five tabs on the left, the page of the chosen tab on the right, a
// bar of buttons along the bottom and the question before a reset. Every row is a label with
// either a slider and its value or a line of option buttons; SettingsRow gives them their
// meaning.

#include "scenes/SettingsHud.h"

#include <array>
#include <string>
#include <vector>

#include "core/ModalPanel.h"
#include "frontend/SettingsPanel.h"
#include "frontend/SettingsRow.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

using namespace palette;

constexpr Vec2 kCardSize{1140, 640};
// `kRowsTop` is the centre of the first row, since panels are placed by their centres. Rows 64
// high at a pitch of 76 leave gaps of 12. A sixth row is centred at 130 + 5 * 76 = 510 and ends at
// 542, just above the bottom buttons, which start at 640 - 48 - 30 = 562; a seventh would run into
// them.
constexpr float kRowsLeft = 300, kRowsWidth = 810, kRowsTop = 130, kRowPitch = 76, kRowH = 64;
constexpr Color kLightRow = Color::rgb(238, 232, 222);
constexpr Color kLightNote = Color::rgb(96, 102, 118);

/// A row of a page: what it sets and how.
struct RowPlan {
    const char* name;  ///< the row's object
    keys::IntKey key;
    const char* label;
    std::vector<const char*> options;  ///< empty: an amount with a slider
    int32_t step = 1;
    const char* unit = "";
    // Stays -1 on a row that names no audio bus; only the three volume rows give one.
    int32_t sampleBus = -1;
};

struct PagePlan {
    const char* name;
    const char* tab;
    std::vector<RowPlan> rows;
    // Null leaves the note out, as on the controls page, whose six rows use up the space.
    const char* note = nullptr;  ///< a line under the rows
};

// The order counts: a click passes on the option's position, "0" for Off and "1" for On.
const std::vector<const char*> kSwitch = {"Off", "On"};
constexpr int32_t kMusic = static_cast<int32_t>(AudioBus::Music);
constexpr int32_t kEffects = static_cast<int32_t>(AudioBus::Effects);
constexpr int32_t kVoice = static_cast<int32_t>(AudioBus::Voice);

const std::array<PagePlan, 5>& pagePlans() {
    // Built on the first call and kept for the run. Fields a row leaves out take the defaults of
    // `RowPlan`, and empty braces in the options place mean a slider.
    static const std::array<PagePlan, 5> kPages = {{
        {"PageSound",
         "Sound",
         {{"MusicVolume", keys::musicVolume, "Music", {}, 1, "%", kMusic},
          {"EffectsVolume", keys::effectsVolume, "Sound effects", {}, 1, "%", kEffects},
          {"VoiceVolume", keys::voiceVolume, "Voices", {}, 1, "%", kVoice},
          {"MuteAll", keys::muteAll, "Mute all", kSwitch}},
         "Let go of a slider to hear how loud it is."},
        {"PageControls",
         "Controls",
         {{"TouchLookSpeed", keys::touchLookSpeed, "Look speed (touch)", {}, 5, "%"},
          {"MouseLookSpeed", keys::mouseLookSpeed, "Look speed (mouse)", {}, 5, "%"},
          {"InvertLook", keys::invertLook, "Invert up and down", kSwitch},
          {"LeftHanded", keys::leftHanded, "Left-handed layout", kSwitch},
          {"ControlSize", keys::controlSize, "On-screen controls", {"Small", "Medium", "Large"}},
          {"StickFollows", keys::stickFollows, "Walking stick", {"Fixed", "Follows thumb"}}}},
        {"PageComfort",
         "Comfort",
         {{"FieldOfView", keys::fieldOfView, "Field of view", {}, 1, "\xC2\xB0"},
          {"CameraBob", keys::cameraBob, "Head bob when walking", kSwitch},
          {"ReducedFlights", keys::reducedFlights, "Fewer camera flights", kSwitch}},
         "Fewer camera flights: the store tour and the story cut from view to view instead of "
         "gliding."},
        {"PageReading",
         "Reading",
         {{"TextSize", keys::textSize, "Text size", {"Normal", "Large", "Largest"}},
          {"HighContrast", keys::highContrast, "High-contrast HUD", kSwitch},
          {"Signs", keys::signs, "Tick and cross signs", kSwitch}},
         "Tick and cross signs: at the till and the keypad, right and wrong also show as "
         "\xE2\x9C\x93 and \xE2\x9C\x97, not only as green and red."},
        {"PageQuality",
         "Quality",
         {{"Quality", keys::quality, "Graphics", {"Automatic", "Low", "High"}}},
         "Low: the lamps light the corners of each surface, the scene at three quarters of the "
         "screen's resolution. High: every pixel lit, full resolution. Automatic: the game "
         "chooses as it runs. --lighting and --render-scale on the command line win."},
    }};
    return kPages;
}

// Builds one row at place `index` of its page and hands the row component its key, its step and
// its widgets. Whether the plan lists options decides between the two kinds.
SettingsRow& buildRow(GameObject& page, const RowPlan& plan, int index) {
    const float y = kRowsTop + kRowPitch * static_cast<float>(index);
    GameObject& row = panel(page, plan.name, anchor::TopLeft, {kRowsLeft + kRowsWidth * 0.5f, y},
                            {kRowsWidth, kRowH}, kLightRow, 14);
    auto& r = row.addComponent<SettingsRow>();
    r.key = std::string(plan.key.name);
    r.step = plan.step;
    r.unit = plan.unit;
    r.sampleBus = plan.sampleBus;
    // The centre is the 24 pixel indent plus half the width of 320, which puts the text's left
    // edge at 24.
    label(row, "Label", plan.label, anchor::Left, {24 + 160, 0}, {320, 40}, 24, kTextDark,
          TextAlign::Left);
    if (plan.options.empty()) {
        r.kind = SettingsRow::Amount;
        // The plan carries no limits, so the slider starts at 0 in a range of 0 to 1. It spans 450
        // to 120 pixels from the row's right edge, leaving room for the value, which begins at
        // 114.
        Slider& s = slider(row, "Slider", anchor::Right, {-285, 0}, {330, 40}, 0, 1, 0);
        s.wholeNumbers = true;
        // Attached after `slider` has set its starting value, so building the row does not call
        // `Slide`. Dragging and letting go are reported separately.
        s.onValueChanged.addCall(&r, "Slide");
        s.onRelease.addCall(&r, "Released");
        r.slider = &s;
        r.valueText = &label(row, "Value", "", anchor::Right, {-64, 0}, {100, 40}, 24, kTextDark);
    } else {
        r.kind = SettingsRow::Choice;
        const auto n = static_cast<int>(plan.options.size());
        const float w = n == 2 ? 180.0f : 150.0f, gap = 10.0f;
        for (int i = 0; i < n; ++i) {
            // Counts back from the right edge so that the last button always ends 20 pixels short
            // of it. Three options of width 150 get the centres -415, -255 and -95; two of width
            // 180 get -300 and -110.
            const float x = -20 - w * 0.5f - static_cast<float>(n - 1 - i) * (w + gap);
            Button& b =
                button(row, "Option" + std::to_string(i), plan.options[static_cast<size_t>(i)],
                       anchor::Right, {x, 0}, {w, 48}, kBlue, &r, "Choose", 21);
            // `button` has just added its single call, so the last entry is the one to `Choose`.
            // This relies on the target not being null.
            b.onClick.calls().back().argument = std::to_string(i);
            // Pushed in the order of the arguments, so an option's position in the list equals the
            // number its click sends.
            r.options.push_back(&b);
        }
    }
    return r;
}

/// The question before a reset, over the whole card.
void buildResetQuestion(GameObject& card, SettingsPanel& p) {
    GameObject& dim = fullPanel(card, "ResetQuestion", Color::rgb(20, 24, 34, 0.55f));
    // `fullPanel` without a margin makes square corners; 22 matches the card, so the dimming does
    // not stick out past its rounded ones.
    dim.getComponent<Image>()->cornerRadius = 22;
    GameObject& box = panel(dim, "Box", anchor::Center, {0, 0}, {560, 280}, kPanelLight, 22);
    panel(box, "TitleBar", anchor::Top, {0, 30}, {560, 60}, kRed, 22);
    label(box, "Title", "Reset every setting?", anchor::Top, {0, 30}, {520, 44}, 28, kText);
    label(box, "Text",
          "Sound, controls, comfort, reading and quality go back to how the game "
          "starts.",
          anchor::Center, {0, -6}, {480, 64}, 21, kTextDark);
    Button& yes = button(box, "ResetConfirm", "Reset", anchor::Center, {-120, 88}, {210, 60}, kRed,
                         &p, "ResetAll", 24);
    Button& no = button(box, "ResetCancel", "Cancel", anchor::Center, {120, 88}, {210, 60},
                        Color::rgb(120, 128, 146), &p, "CancelReset", 24);
    p.confirmButtons = {&yes, &no};
    dim.setActive(false);
    // The panel gets the dimming layer rather than the box, so one switch shows or hides the whole
    // question.
    p.confirm = &dim;
}

}  // namespace

// The dimming layer carries both the modal and the settings component and holds the card, so its
// active state governs the whole panel. Buttons reach the panel by method name, while the panel
// gets pointers to its tabs, pages, rows and bar. It is returned inactive.
SettingsPanel& buildSettingsPanel(Scene& s) {
    GameObject& c = canvas(s, "SettingsCanvas", 55);
    GameObject& dim = fullPanel(c, "SettingPanel", Color::rgb(0, 0, 0, 0.55f));
    dim.addComponent<ModalPanel>();
    auto& p = dim.addComponent<SettingsPanel>();
    GameObject& card = panel(dim, "Card", anchor::Center, {0, 0}, kCardSize, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {kCardSize.x, 68}, kAccent, 22);
    label(card, "Title", "Settings", anchor::Top, {0, 34}, {600, 50}, 32, kText);
    label(card, "Version", "Version 1.0", anchor::TopRight, {-100, 34}, {160, 24}, 16,
          Color::rgb(255, 244, 226), TextAlign::Right);

    // The tabs, on a band of their own at the left.
    panel(card, "TabBand", anchor::TopLeft, {150, 326}, {260, 436}, Color::rgb(232, 225, 213), 16);
    const auto& plans = pagePlans();
    // Tab, page and click argument come from the same pass, so number i means the same page in
    // `tabs`, in `pages` and in the call to `ShowPage`. The loop leaves every page active.
    for (size_t i = 0; i < plans.size(); ++i) {
        const PagePlan& plan = plans[i];
        // The tabs are centred from 150 to 454 down the card, within the band's 108 to 544; a
        // sixth, centred at 530, would reach 560 and stick out.
        Button& tab =
            button(card, std::string("Tab") + plan.tab, plan.tab, anchor::TopLeft,
                   {150, 150 + 76 * static_cast<float>(i)}, {220, 60}, kBlue, &p, "ShowPage", 24);
        tab.onClick.calls().back().argument = std::to_string(i);
        p.tabs.push_back(&tab);

        GameObject& page = card.createChild(plan.name);
        // The rows below use the card's coordinates, so the page's rectangle is left at its
        // default instead of being placed.
        page.addComponent<UIRect>();
        int index = 0;
        // `index` restarts on each page to position its rows, but `p.rows` is one flat list across
        // the pages. After the loop it holds the row count, which puts the note one pitch below
        // the last row, less 4: with four rows, at 130 + 304 - 4 = 430.
        for (const RowPlan& row : plan.rows) p.rows.push_back(&buildRow(page, row, index++));
        if (plan.note)
            label(page, "Note", plan.note, anchor::TopLeft,
                  {kRowsLeft + kRowsWidth * 0.5f,
                   kRowsTop + kRowPitch * static_cast<float>(index) - 4},
                  {kRowsWidth - 20, 60}, 18, kLightNote);
        p.pages.push_back(&page);
    }

    // The bar along the bottom.
    p.bar = {&button(card, "SettingsReset", "Reset to defaults", anchor::Bottom, {-380, -48},
                     {300, 60}, kRed, &p, "AskReset", 24),
             &button(card, "PrivacyButton", "Privacy policy", anchor::Bottom, {0, -48}, {260, 60},
                     Color::rgb(120, 128, 146), &p, "PrivacyPolicy", 24),
             &button(card, "SettingsClose", "Close", anchor::Bottom, {380, -48}, {260, 60}, kGreen,
                     &p, "Close", 26)};

    // Built after the tabs, pages and bar, so the question is the card's last child and lies over
    // them.
    buildResetQuestion(card, p);
    dim.setActive(false);
    return p;
}

}  // namespace sg
