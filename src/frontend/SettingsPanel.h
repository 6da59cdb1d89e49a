#pragma once
// The settings panel: the player's settings in five pages (sound, controls, comfort, reading,
// quality), each a list of SettingsRow lines, with tabs to change page and a bar of buttons
// (reset to defaults, which asks first; the privacy policy; close). It sits on the panel's outer
// object, so it opens with that object (from the main menu, or from the pause panel) and shows
// the settings in force each time.
//
// It works by touch and mouse (its controls are ordinary buttons and sliders) and by keyboard:
// the arrow keys move the focus, which the renderer rings, up and down the tab line, the
// page's rows and the buttons; left and right change the page, a row's value or the button;
// Enter presses (a switch flips, a choice moves on); Escape closes the question or the panel.

#include <vector>

#include "platform/object/Component.h"

namespace sg {

class Button;
class GameObject;
class SettingsRow;

class SettingsPanel : public Behaviour<SettingsPanel> {
public:
    SG_COMPONENT(SettingsPanel);
    static void describe(ClassBuilder<SettingsPanel>& b);

    std::vector<Ref<Button>> tabs;  ///< one per page
    std::vector<Ref<GameObject>> pages;
    std::vector<Ref<SettingsRow>> rows;  ///< every page's rows, page by page
    std::vector<Ref<Button>> bar;        ///< the buttons along the bottom, left to right
    Ref<GameObject> confirm;             ///< the reset question
    std::vector<Ref<Button>> confirmButtons;
    int32_t page = 0;

    void Open();
    void Close();
    void ShowPage(int32_t index);
    void AskReset();
    void CancelReset();
    /// Every setting back to its default, applied and stored.
    void ResetAll();
    void PrivacyPolicy();

    /// The widget the keyboard is on (null until an arrow key or Enter is pressed).
    GameObject* focusedItem() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    /// What the keyboard moves through now, top to bottom.
    std::vector<GameObject*> focusOrder() const;
    SettingsRow* rowOf(const GameObject* item) const;
    /// The button among `buttons` at `item`, and its index; -1 when it is none of them.
    static int indexIn(const std::vector<Ref<Button>>& buttons, const GameObject* item);
    void readKeys();
    void focus(GameObject* item);
    void refreshRows();
    void showTabs();

    Ref<GameObject> m_focus;
};

}  // namespace sg
