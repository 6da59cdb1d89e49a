/*
 * Opens and closes the settings panel, changes its page and resets the settings. Open() and
 * Close() only switch the object; onEnable() and onDisable() prepare the page and clear the focus,
 * however the object was switched. `page` outlives a close, so the panel opens again where it was
 * left.
 */
#include "frontend/SettingsPanel.h"

#include <algorithm>

#include "core/RefOps.h"
#include "frontend/PlayerSettings.h"
#include "frontend/SettingsRow.h"
#include "frontend/StoreLinks.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/sys/Links.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr Color kTab = Color::rgb(92, 102, 124);
constexpr Color kTabShown = Color::rgb(214, 128, 24);

}  // namespace

void SettingsPanel::describe(ClassBuilder<SettingsPanel>& b) {
    using P = SettingsPanel;
    b.field("tabs", &P::tabs)
        .field("pages", &P::pages)
        .field("rows", &P::rows)
        .field("bar", &P::bar)
        .field("confirm", &P::confirm)
        .field("confirmButtons", &P::confirmButtons)
        .field("page", &P::page)
        .field("focus", &P::m_focus)
        .method("Open", &P::Open)
        .method("Close", &P::Close)
        .method("ShowPage", &P::ShowPage)
        .method("AskReset", &P::AskReset)
        .method("CancelReset", &P::CancelReset)
        .method("ResetAll", &P::ResetAll)
        .method("PrivacyPolicy", &P::PrivacyPolicy);
}

void SettingsPanel::Open() {
    if (GameObject* o = gameObject()) o->setActive(true);
}

void SettingsPanel::Close() {
    if (GameObject* o = gameObject()) o->setActive(false);
}

void SettingsPanel::onEnable() {
    setActive(confirm, false);
    m_focus = nullptr;
    ShowPage(page);
}

void SettingsPanel::onDisable() {
    // The interface has one focus for all its widgets, so it is cleared only when it lies on this
    // panel or inside it.
    if (ui::focused() && (ui::focused() == gameObject() || ui::focused()->isChildOf(gameObject())))
        ui::setFocus(nullptr);
    m_focus = nullptr;
}

void SettingsPanel::ShowPage(int32_t index) {
    if (pages.empty()) return;
    // With five pages, an index of 5 becomes 4 and -1 becomes 0, so stepping past an end stays on
    // that page.
    page = std::clamp(index, 0, static_cast<int32_t>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i) setActive(pages[i], static_cast<int32_t>(i) == page);
    showTabs();
    refreshRows();
}

void SettingsPanel::showTabs() {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Button* b = tabs[i].get())
            if (auto* img = b->gameObject()->getComponent<Image>())
                img->color = static_cast<int32_t>(i) == page ? kTabShown : kTab;
}

void SettingsPanel::refreshRows() {
    for (const Ref<SettingsRow>& r : rows)
        if (SettingsRow* row = r.get()) row->refresh();
}

void SettingsPanel::AskReset() {
    setActive(confirm, true);
    // Only a player already using the keyboard gets the focus moved, here to the last answer.
    if (m_focus) focus(confirmButtons.empty() ? nullptr : confirmButtons.back()->gameObject());
}

void SettingsPanel::CancelReset() {
    // The focused answer is about to be hidden, so the keyboard goes back to the bar's first
    // button.
    const bool keyboard = static_cast<bool>(m_focus);
    setActive(confirm, false);
    if (keyboard) focus(bar.empty() ? nullptr : bar.front()->gameObject());
}

void SettingsPanel::ResetAll() {
    const PlayerSettings defaults;
    // Applied before refreshRows(), because the rows read their values from the current settings.
    PlayerSettings::apply(defaults);
    defaults.save();
    log::info("settings: every setting is back to its default");
    refreshRows();
    CancelReset();
}

void SettingsPanel::PrivacyPolicy() {
    Links::open(links::kPrivacyPolicy);
}

}  // namespace sg
