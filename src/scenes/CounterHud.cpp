// The counter's screen panels. The bill chip shows while the player stands behind the counter;
// the till (right) and the amounts (left) come up for a cash payment, the keypad (right) and its
// instructions (left) for a card payment, leaving the middle of the view free.

#include <array>

#include "checkout/CashCounterHandler_Cloth.h"
#include "checkout/MessageTimeout.h"
#include "checkout/ShowWhileActive.h"
#include "checkout/cardpaymentHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "core/ModalPanel.h"
#include "platform/object/World.h"
#include "scenes/CounterHud.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

using namespace palette;

/// A dark rounded card with a title line.
GameObject& card(GameObject& parent, const std::string& name, Vec2 anchorAt, Vec2 center, Vec2 size,
                 const std::string& title, Color accent) {
    GameObject& c = panel(parent, name, anchorAt, center, size, kCard, 20);
    panel(c, "Accent", anchor::Top, {0, 8}, {size.x - 40, 6}, accent, 3);
    label(c, "Title", title, anchor::Top, {0, 38}, {size.x - 30, 36}, 26, kText);
    return c;
}

/// A caption and a value on one row of a card; returns the value.
Text& amountRow(GameObject& parent, const std::string& name, const std::string& caption, float y,
                const std::string& value, Color valueColor) {
    GameObject& row = panel(parent, name, anchor::Top, {0, y}, {300, 60}, kRow, 12);
    label(row, "Caption", caption, anchor::Left, {80, 0}, {140, 28}, 18, kTextMuted,
          TextAlign::Left);
    return label(row, "Value", value, anchor::Right, {-75, 0}, {140, 40}, 28, valueColor,
                 TextAlign::Right);
}

/// A button whose calls the caller adds (with their fixed arguments).
Button& plainButton(GameObject& parent, const std::string& name, const std::string& text,
                    Vec2 center, Vec2 size, Color color, float fontSize) {
    return button(parent, name, text, anchor::Top, center, size, color, nullptr, {}, fontSize);
}

GameObject& message(GameObject& parent, const std::string& name, const std::string& text,
                    Vec2 anchorAt, Vec2 center, Vec2 size, Color color) {
    GameObject& m = panel(parent, name, anchorAt, center, size, color, 20);
    label(m, "Text", text, anchor::Center, {0, 0}, {size.x - 20, size.y - 8},
          size.y < 56 ? 20.0f : 24.0f, kText);
    m.addComponent<MessageTimeout>();
    m.setActive(false);
    return m;
}

void buildTill(GameObject& till, CashCounterHandler_Cloth& counter) {
    const Ref<Component> target(&counter);
    label(till, "NotesCaption", "NOTES", anchor::Top, {0, 76}, {320, 22}, 16, kTextMuted);
    const std::array<std::pair<const char*, const char*>, 4> notes = {
        {{"$20", "20"}, {"$10", "10"}, {"$5", "5"}, {"$1", "1"}}};
    for (size_t i = 0; i < notes.size(); ++i) {
        const float x = i % 2 == 0 ? -82.0f : 82.0f;
        const auto row = i / 2;  // two to a row
        const float y = 120.0f + 68.0f * static_cast<float>(row);
        Button& b = plainButton(till, std::string("Note") + notes[i].second, notes[i].first, {x, y},
                                {150, 56}, kMoneyNote, 26);
        b.onClick.addCall(target, "notes", notes[i].second);
        b.onClick.addCall(target, "addcash_table", std::to_string(i));
    }
    label(till, "CoinsCaption", "COINS", anchor::Top, {0, 250}, {320, 22}, 16, kTextMuted);
    const std::array<std::pair<const char*, const char*>, 5> coins = {
        {{"50c", "0.5"}, {"25c", "0.25"}, {"10c", "0.1"}, {"5c", "0.05"}, {"1c", "0.01"}}};
    for (size_t i = 0; i < coins.size(); ++i) {
        const bool top = i < 3;
        const float x = top ? -108.0f + 108.0f * static_cast<float>(i)
                            : -54.0f + 108.0f * static_cast<float>(i - 3);
        const float y = top ? 292.0f : 356.0f;
        Button& b = plainButton(till, "Coin" + std::to_string(i), coins[i].first, {x, y}, {96, 54},
                                kMoneyCoin, 24);
        b.onClick.addCall(target, "coins", coins[i].second);
        b.onClick.addCall(target, "addcoin_table", std::to_string(i));
    }
    button(till, "ResetButton", "Reset", anchor::Bottom, {-82, -44}, {150, 60}, kRed, &counter,
           "Reset", 26);
    button(till, "OkButton", "OK", anchor::Bottom, {82, -44}, {150, 60}, kGreen, &counter,
           "okcheck", 28);
}

void buildKeypad(GameObject& pad, cardpaymentHandler_Cloth& keypad) {
    GameObject& screen =
        panel(pad, "Display", anchor::Top, {0, 96}, {320, 60}, Color::rgb(14, 18, 28), 12);
    keypad.displaytext = &label(screen, "Entry", "", anchor::Center, {0, 0}, {296, 48}, 32,
                                Color::rgb(140, 230, 170), TextAlign::Right);
    const std::array<const char*, 12> keys = {"7", "8", "9", "4", "5", "6",
                                              "1", "2", "3", ".", "0", "C"};
    const Ref<Component> target(&keypad);
    for (size_t i = 0; i < keys.size(); ++i) {
        const float x = -106.0f + 106.0f * static_cast<float>(i % 3);
        const auto row = i / 3;  // three to a row
        const float y = 170.0f + 62.0f * static_cast<float>(row);
        const bool clear = std::string(keys[i]) == "C";
        const bool point = std::string(keys[i]) == ".";
        // Named so that a path to a key never holds a point: "Key7", "KeyPoint", "ClearKey".
        const std::string name =
            clear ? "ClearKey" : (point ? "KeyPoint" : std::string("Key") + keys[i]);
        Button& b =
            plainButton(pad, name, keys[i], {x, y}, {96, 52}, clear ? kAccentDark : kTile, 28);
        if (clear)
            b.onClick.addCall(target, "clearinput");
        else
            b.onClick.addCall(target, "inputnumber", keys[i]);
    }
    button(pad, "ConfirmKey", "Confirm", anchor::Bottom, {0, -44}, {318, 60}, kGreen, &keypad,
           "checkok", 26);
    keypad.notify_ = &message(pad, "WrongAmount", "Wrong amount: clear and type again", anchor::Top,
                              {0, 420}, {320, 44}, kRed);
}

}  // namespace

void buildCounterHud(Scene& s, GpManager_Cloth& hub, CashCounterHandler_Cloth& counter) {
    GameObject& root = canvas(s, "CounterCanvas", 5);

    // The bill, at the bottom in the middle while the player is behind the counter: below the
    // counter's top, clear of the customer's face, between the payment panels.
    GameObject& bill = panel(root, "BillChip", anchor::Bottom, {0, -52}, {280, 54}, kPanel, 16);
    panel(bill, "Accent", anchor::Left, {14, 0}, {8, 34}, kAccent, 4);
    label(bill, "Caption", "BILL", anchor::Left, {62, 0}, {70, 24}, 18, kTextMuted,
          TextAlign::Left);
    counter.TotalCash_txt = &label(bill, "Value", "0.0 $", anchor::Right, {-80, 0}, {140, 40}, 30,
                                   kText, TextAlign::Right);
    auto& follow = root.addComponent<ShowWhileActive>();
    follow.watched = hub.CashCouner_Player;
    follow.target = &bill;
    bill.setActive(false);

    // Cash: the amounts on the left, the till on the right.
    GameObject& cashTexts =
        card(root, "CashPaymentTexts", anchor::Left, {190, 60}, {340, 300}, "Cash payment", kGreen);
    counter.Receivepayment_txt =
        &amountRow(cashTexts, "Received", "Customer gives", 100, "0.0 $", kText);
    counter.Changecash_txt =
        &amountRow(cashTexts, "ChangeDue", "Change due", 170, "0.00 $", kAccent);
    counter.Givencash_txt =
        &amountRow(cashTexts, "ChangeGiven", "Change given", 240, "0.00 $", Color{1, 0, 0, 1});
    cashTexts.setActive(false);
    counter.CashPaymentPaneltxt = &cashTexts;

    GameObject& till =
        card(root, "CashPaymentPanel", anchor::Right, {-196, 40}, {372, 520}, "Till", kGreen);
    buildTill(till, counter);
    till.setActive(false);
    till.addComponent<ModalPanel>();
    counter.CashPaymentPanel = &till;

    // Card: the instructions on the left, the keypad on the right.
    GameObject& cardTexts =
        card(root, "CardPaymentTexts", anchor::Left, {190, 20}, {340, 180}, "Card payment", kBlue);
    label(cardTexts, "Hint", "Type the bill shown at the bottom on the keypad, then confirm.",
          anchor::Top, {0, 112}, {290, 70}, 20, kText);
    cardTexts.setActive(false);
    counter.CardPaymentPaneltxt = &cardTexts;

    GameObject& pad =
        card(root, "CardPaymentPanel", anchor::Right, {-196, 40}, {372, 520}, "Card", kBlue);
    buildKeypad(pad, pad.addComponent<cardpaymentHandler_Cloth>());
    pad.setActive(false);
    pad.addComponent<ModalPanel>();
    counter.CardPaymentPanel = &pad;

    counter.paymentsuccess_msg = &message(root, "PaymentSuccess", "Payment received",
                                          anchor::Center, {0, -84}, {380, 64}, kGreen);
}

}  // namespace sg
