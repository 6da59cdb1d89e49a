// The settings panel by keyboard: the focus and what the arrow keys, Enter and Escape do.

#include <algorithm>

#include "frontend/SettingsPanel.h"
#include "frontend/SettingsRow.h"
#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace sg {

GameObject* SettingsPanel::focusedItem() const {
    return m_focus.get();
}

// While the question is open its answers are the whole order, so the keyboard cannot reach what
// lies behind it. Otherwise it is the shown page's tab, the active rows and the bar; `rows` holds
// every page's rows, and the activity test leaves out those on hidden pages.
std::vector<GameObject*> SettingsPanel::focusOrder() const {
    std::vector<GameObject*> order;
    auto addButtons = [&](const std::vector<Ref<Button>>& buttons) {
        for (const Ref<Button>& b : buttons)
            if (b && b->gameObject()->activeInHierarchy() && b->interactable)
                order.push_back(b->gameObject());
    };
    if (GameObject* c = confirm.get(); c && c->activeInHierarchy()) {
        addButtons(confirmButtons);
        return order;
    }
    if (page >= 0 && static_cast<size_t>(page) < tabs.size() && tabs[static_cast<size_t>(page)])
        order.push_back(tabs[static_cast<size_t>(page)]->gameObject());
    for (const Ref<SettingsRow>& r : rows)
        if (r && r->gameObject()->activeInHierarchy()) order.push_back(r->gameObject());
    addButtons(bar);
    return order;
}

SettingsRow* SettingsPanel::rowOf(const GameObject* item) const {
    for (const Ref<SettingsRow>& r : rows)
        if (r && r->gameObject() == item) return r.get();
    return nullptr;
}

int SettingsPanel::indexIn(const std::vector<Ref<Button>>& buttons, const GameObject* item) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->gameObject() == item) return static_cast<int>(i);
    return -1;
}

// Sets the panel's own record and the interface's focus together; readKeys() goes by m_focus, so
// setting only one would let them drift apart.
void SettingsPanel::focus(GameObject* item) {
    m_focus = item;
    ui::setFocus(item);
}

void SettingsPanel::update() {
    readKeys();
}

void SettingsPanel::readKeys() {
    const InputState& in = Input::state();
    const bool up = in.pressed(Key::Up), down = in.pressed(Key::Down);
    const bool left = in.pressed(Key::Left), right = in.pressed(Key::Right);
    const bool enter = in.pressed(Key::Enter), escape = in.pressed(Key::Escape);
    if (!(up || down || left || right || enter || escape)) return;
    if (escape) {
        // Escape comes before the focus is looked up, so it works even when no key has placed the
        // focus yet.
        if (confirm && confirm->activeInHierarchy())
            CancelReset();
        else
            Close();
        return;
    }
    const std::vector<GameObject*> order = focusOrder();
    if (order.empty()) return;
    // Not found when the focus is null or its item has left the order, for example by being
    // hidden; the key then only places the focus again.
    auto at = std::find(order.begin(), order.end(), m_focus.get());
    if (at == order.end()) {
        // The first key only shows where the keyboard is: on the tabs (or the question's
        // default answer).
        focus(confirm && confirm->activeInHierarchy() ? order.back() : order.front());
        return;
    }
    GameObject* item = *at;
    const bool onTab = indexIn(tabs, item) >= 0;
    if (up || down) {
        // The bar of buttons (and the question's answers) is one line: down onto it lands on
        // its first button, up from it goes back to the row above.
        const bool inLine = indexIn(bar, item) >= 0 || indexIn(confirmButtons, item) >= 0;
        // Nothing lies below the bar, and the answers have nothing above or below them, so these
        // keys do nothing there.
        if (inLine && (down || indexIn(confirmButtons, item) >= 0)) return;
        long i = at - order.begin();
        // Goes back to the bar's first button so that one step up leaves the line. With a tab,
        // three rows and three bar buttons, all shown, the last button is at 6: 6 - 2 = 4, then 4
        // - 1 = 3, the last row.
        if (inLine) i -= indexIn(bar, item);
        i += down ? 1 : -1;
        focus(order[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(order.size()) - 1))]);
        return;
    }
    if (left || right) {
        const int d = right ? 1 : -1;
        if (onTab) {
            ShowPage(page + d);
            // ShowPage() limits the page, so the tab is taken from `page` as it stands afterwards,
            // not from page + d.
            focus(tabs[static_cast<size_t>(page)]->gameObject());
        } else if (SettingsRow* row = rowOf(item)) {
            row->adjust(d);
        } else {
            // Along the bar of buttons (or the question's two answers).
            const std::vector<Ref<Button>>& line = indexIn(bar, item) >= 0 ? bar : confirmButtons;
            // The line does not wrap: Left on button 0 gives -1, which is brought back to 0.
            const int i = std::clamp(indexIn(line, item) + d, 0, static_cast<int>(line.size()) - 1);
            if (line[static_cast<size_t>(i)]) focus(line[static_cast<size_t>(i)]->gameObject());
        }
        return;
    }
    // Enter.
    if (onTab) {
        // Enter wraps where Left and Right stop: of five pages, the last gives (4 + 1) % 5 = 0.
        // The maximum with 1 keeps the remainder from dividing by zero when there are no pages.
        ShowPage((page + 1) % std::max<int32_t>(1, static_cast<int32_t>(pages.size())));
        focus(tabs[static_cast<size_t>(page)]->gameObject());
    } else if (SettingsRow* row = rowOf(item)) {
        row->activate();
    } else if (Button* b = item->getComponent<Button>()) {
        b->click();
    }
}

}  // namespace sg
