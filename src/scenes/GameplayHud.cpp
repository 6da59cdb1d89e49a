// The gameplay HUD: cash, energy, level and its bar, the objective line, the top-right controls,
// the action buttons, and the panels (naming, rate us, pause with its settings, bonus, price,
// loading).

#include "checkout/MessageTimeout.h"
#include "core/GpManager_Cloth.h"
#include "core/LevelUpCard.h"
#include "core/ModalPanel.h"
#include "core/PlayerNotice.h"
#include "core/SaleFeedback.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchLayout.h"
#include "platform/object/World.h"
#include "platform/ui/PanelSwitch.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/SettingsHud.h"
#include "scenes/TouchControlsHud.h"
#include "store/PricePanelDone.h"

namespace sg {

namespace {

using namespace palette;

/// A rounded chip with a small caption over a value; returns the value text.
Text& statChip(GameObject& parent, const std::string& name, const std::string& caption,
               const std::string& value, Vec2 center, float width, Color accent) {
    GameObject& chip = panel(parent, name, anchor::TopLeft, center, {width, 58}, kPanel, 16);
    panel(chip, "Accent", anchor::Left, {14, 0}, {8, 38}, accent, 4);
    label(chip, "Caption", caption, anchor::TopLeft, {width * 0.5f + 8, 14}, {width - 30, 18}, 14,
          Color::rgb(180, 190, 210), TextAlign::Left);
    return label(chip, "Value", value, anchor::TopLeft, {width * 0.5f + 8, 38}, {width - 30, 30},
                 26, kText, TextAlign::Left);
}

GameObject& actionButton(GameObject& parent, const std::string& name, const std::string& text,
                         float y, Color color) {
    Button& b =
        button(parent, name, text, anchor::Right, {-110, y}, {190, 60}, color, nullptr, {}, 24);
    b.gameObject()->setActive(false);
    return *b.gameObject();
}

/// An action button that stands for a key: a press raises the key in that frame.
GameObject& keyActionButton(GameObject& parent, const std::string& name, const std::string& text,
                            const std::string& key, float y, Color color) {
    GameObject& o = actionButton(parent, name, text, y, color);
    auto& raiser = o.addComponent<TouchKeyButton>();
    raiser.key = key;
    o.getComponent<Button>()->onClick.addCall(Ref<Component>(&raiser), "raise");
    return o;
}

/// A dialog panel centred on the screen with a dimmed background; returns the card.
GameObject& dialog(GameObject& root, const std::string& name, Vec2 size, const std::string& title,
                   GameObject*& outer) {
    GameObject& dim = fullPanel(root, name, Color::rgb(0, 0, 0, 0.55f));
    dim.addComponent<ModalPanel>();
    GameObject& card = panel(dim, "Card", anchor::Center, {0, 0}, size, kPanelLight, 22);
    panel(card, "TitleBar", anchor::Top, {0, 34}, {size.x, 68}, kAccent, 22);
    label(card, "Title", title, anchor::Top, {0, 34}, {size.x - 40, 50}, 32, kText);
    outer = &dim;
    dim.setActive(false);
    return card;
}

PanelSwitch& switchFor(GameObject& host, GameObject& target) {
    auto& sw = host.addComponent<PanelSwitch>();
    sw.target = &target;
    return sw;
}

/// Why something the player tried does not work: a dark pill with an amber edge under the
/// view's centre, over everything but the loading screen, gone again after a few seconds.
void buildNotice(Scene& s) {
    GameObject& c = canvas(s, "NoticeCanvas", 60);
    GameObject& holder = c.createChild("Notice");
    holder.addComponent<UIRect>();
    auto& notice = holder.addComponent<PlayerNotice>();
    GameObject& edge =
        panel(holder, "NoticePanel", anchor::Center, {0, 112}, {720, 64}, kAccentDark, 24);
    GameObject& face = panel(edge, "Face", anchor::Center, {0, 0}, {712, 56}, kPanel, 20);
    notice.message = &label(face, "Text", "", anchor::Center, {0, 0}, {690, 48}, 23, kText);
    edge.addComponent<MessageTimeout>().seconds = 3.0f;
    edge.setActive(false);
    notice.panel = &edge;
}

}  // namespace

void buildLoadingOverlay(Scene& s, Ref<GameObject>& screenOut, Ref<Slider>& barOut) {
    GameObject& c = canvas(s, "LoadingCanvas", 100);
    GameObject& screen = fullPanel(c, "LoadingScreen", Color::rgb(20, 26, 38));
    label(screen, "Title", "Thread & Till", anchor::Center, {0, -80}, {800, 90}, 64, kAccent);
    label(screen, "Hint", "Loading...", anchor::Center, {0, 10}, {600, 40}, 26,
          Color::rgb(200, 206, 220));
    Slider& bar = slider(screen, "LoadingBar", anchor::Center, {0, 80}, {640, 28}, 0, 1, 0);
    bar.interactable = false;
    screen.addComponent<ModalPanel>();
    screen.setActive(false);
    screenOut = &screen;
    barOut = &bar;
}

HudRefs buildGameplayHud(Scene& s, GpManager_Cloth& gm) {
    HudRefs h;
    GameObject& hud = canvas(s, "HUD", 0);

    // The chips end left of x = 475: the top centre banner (320 wide, from 480) covers none.
    h.cash = &statChip(hud, "CashChip", "CASH  $", "0.00", {105, 42}, 170, kGreen);
    h.energy = &statChip(hud, "EnergyChip", "ENERGY", "3", {255, 42}, 110, kBlue);
    GameObject& lvl = panel(hud, "LevelChip", anchor::TopLeft, {395, 42}, {150, 58}, kPanel, 16);
    label(lvl, "Caption", "LEVEL", anchor::TopLeft, {46, 16}, {70, 18}, 14,
          Color::rgb(180, 190, 210), TextAlign::Left);
    h.level =
        &label(lvl, "Value", "0", anchor::TopLeft, {46, 40}, {70, 30}, 26, kText, TextAlign::Left);
    GameObject& track = panel(lvl, "ProgressTrack", anchor::TopLeft, {108, 29}, {64, 14},
                              Color::rgb(60, 68, 88), 7);
    GameObject& fill = panel(track, "ProgressFill", anchor::Center, {0, 0}, {64, 14}, kAccent, 7);
    auto* fillImg = fill.getComponent<Image>();
    fillImg->filled = true;
    fillImg->setFillAmount(0.0f);
    h.progressBar = fillImg;
    // A sale's feedback: the bar glows, the amount floats from the counter to the cash chip.
    GameObject& glow = panel(track, "ProgressGlow", anchor::Center, {0, 0}, {72, 22},
                             Color::rgb(255, 236, 160, 0.0f), 11);
    glow.setActive(false);
    GameObject& feedback = hud.createChild("SaleFeedback");
    feedback.addComponent<UIRect>();
    auto& sale = feedback.addComponent<SaleFeedback>();
    GameObject& amount = feedback.createChild("SaleAmount");
    amount.addComponent<UIRect>().place(sale.fromAnchor, sale.fromCenter, sale.size);
    sale.amountText = &label(amount, "Text", "", anchor::Center, {0, 0}, sale.size, 34,
                             Color::rgb(120, 236, 140));
    amount.setActive(false);
    sale.amount = &amount;
    sale.glow = glow.getComponent<Image>();

    GameObject& obj = panel(hud, "ObjectivePanel", anchor::Top, {0, 112}, {700, 48},
                            Color::rgb(24, 30, 44, 0.8f), 24);
    h.objective = &label(obj, "ObjectiveText", "Pick up the box of stock by the door",
                         anchor::Center, {0, 0}, {670, 40}, 24, kText);

    // Crosshair: what the player aims at; a tap on the middle of the screen goes through it.
    panel(hud, "Crosshair", anchor::Center, {0, 0}, {8, 8}, Color::rgb(255, 255, 255, 0.85f), 4)
        .getComponent<Image>()
        ->raycastTarget = false;

    // Top-right controls; the pause panel offers resume, home, restart and the settings.
    GameObject* pauseOuter = nullptr;
    GameObject& pauseCard = dialog(hud, "PausePanel", {460, 460}, "Paused", pauseOuter);
    // A little below the middle, so that Resume stays where it always was and the four buttons
    // sit evenly under the title.
    if (auto* r = pauseCard.getComponent<UIRect>()) {
        r->offsetMin = r->offsetMin + Vec2{0, 40};
        r->offsetMax = r->offsetMax + Vec2{0, 40};
    }
    Button& pauseBtn = button(hud, "PauseButton", "II", anchor::TopRight, {-50, 42}, {64, 58},
                              kPanel, &gm, "pausegame", 28);
    switchFor(*pauseBtn.gameObject(), *pauseOuter);
    pauseBtn.onClick.addCall(pauseBtn.gameObject()->getComponent<PanelSwitch>(), "Show");
    Button& resume = button(pauseCard, "ResumeButton", "Resume", anchor::Center, {0, -80},
                            {300, 64}, kGreen, nullptr, {});
    resume.onClick.addCall(&switchFor(*resume.gameObject(), *pauseOuter), "Hide");
    button(pauseCard, "PauseHomeButton", "Main menu", anchor::Center, {0, 0}, {300, 64}, kBlue, &gm,
           "Home_");
    button(pauseCard, "PauseRestartButton", "Restart", anchor::Center, {0, 80}, {300, 64},
           kAccentDark, &gm, "Restart_");
    button(pauseCard, "PauseSettingsButton", "Settings", anchor::Center, {0, 160}, {300, 64},
           Color::rgb(120, 128, 146), &buildSettingsPanel(s), "Open");
    button(hud, "HomeButton", "Home", anchor::TopRight, {-135, 42}, {90, 58}, kPanel, &gm, "Home_",
           22);
    button(hud, "RestartButton", "Restart", anchor::TopRight, {-245, 42}, {110, 58}, kPanel, &gm,
           "Restart_", 22);

    // Action buttons on the right, above the on-screen keys; the aim ray and the box show and
    // hide them. Pick up, throw and place press the keys E, T and P, as the keyboard does.
    GameObject& actions = hud.createChild("Actions");
    actions.addComponent<UIRect>();
    h.pickUp = &keyActionButton(actions, "PickUpButton", "Pick up", "E", -210, kAccentDark);
    h.throwBox = &keyActionButton(actions, "ThrowButton", "Throw", "T", -140, kRed);
    h.place = &keyActionButton(actions, "PlaceButton", "Place", "P", -70, kGreen);
    h.putBack = &actionButton(actions, "PutBackButton", "Put back", 0, kBlue);
    h.putBack->getComponent<Button>()->onClick.addCall(&gm, "pickbasket");
    h.openBox = &actionButton(actions, "OpenBoxButton", "Open box", 70, kAccentDark);
    h.openBox->getComponent<Button>()->onClick.addCall(&gm, "OPenBox");
    h.closeBox = &actionButton(actions, "CloseBoxButton", "Close box", 70, kAccentDark);
    h.closeBox->getComponent<Button>()->onClick.addCall(&gm, "CloseBox");
    h.leaveCounter = &actionButton(actions, "LeaveCounterButton", "Leave counter", 140, kRed);
    h.leaveCounter->getComponent<Button>()->onClick.addCall(&gm, "LeaveCounter");

    GameObject& touch = hud.createChild("TouchControls");
    touch.addComponent<UIRect>().stretch(0, 0, 0, 0);
    buildTouchControls(touch);
    // Mirrored for the left hand, the stick comes to the right: the action buttons that show
    // with it keep clear of it, no higher than just under the top-right controls.
    if (auto* layout = touch.getComponent<TouchLayout>()) {
        layout->keepClear = {h.pickUp, h.throwBox, h.place, h.putBack, h.openBox, h.closeBox};
        layout->keepClearTop = 80;
    }
    h.touchControls = &touch;

    // Panels over the HUD.
    GameObject& panels = canvas(s, "Panels", 10);

    GameObject* nameOuter = nullptr;
    GameObject& nameCard =
        dialog(panels, "StoreNamePanel", {560, 320}, "Name your store", nameOuter);
    label(nameCard, "Hint", "The name goes on the board over the door.", anchor::Center, {0, -50},
          {480, 30}, 20, kTextDark);
    InputField& field =
        inputField(nameCard, "StoreNameField", "Store name", anchor::Center, {0, 10}, {460, 56});
    field.characterLimit = 32;
    field.onValueChanged.addCall(&gm, "ChangeNameRuntime");
    button(nameCard, "StoreNameConfirm", "Confirm", anchor::Center, {0, 100}, {260, 60}, kGreen,
           &gm, "SaveStoreName");
    h.namePanel = nameOuter;
    h.nameField = &field;

    // Shown by the counter when a customer is served; it goes again by itself. Made before the
    // dialogs, so that a dialog opened by the same sale (bonus, rate us) is drawn over it.
    GameObject& checkout =
        panel(panels, "CheckoutMessage", anchor::Center, {0, -6}, {420, 64}, kGreen, 20);
    label(checkout, "Text", "Checkout complete!", anchor::Center, {0, 0}, {400, 50}, 28, kText);
    checkout.addComponent<MessageTimeout>().seconds = 2.0f;
    checkout.setActive(false);
    h.checkoutMessage = &checkout;

    GameObject* rateOuter = nullptr;
    GameObject& rateCard =
        dialog(panels, "RateUsPanel", {540, 330}, "Enjoying the store?", rateOuter);
    label(rateCard, "Text", "You reached a new level! Would you rate the game?", anchor::Center,
          {0, -40}, {460, 60}, 22, kTextDark);
    button(rateCard, "RateButton", "Rate now", anchor::Center, {-110, 70}, {200, 60}, kGreen, &gm,
           "RateUs");
    Button& later = button(rateCard, "RateLaterButton", "Not now", anchor::Center, {110, 70},
                           {200, 60}, Color::rgb(140, 146, 160), nullptr, {});
    later.onClick.addCall(&switchFor(*later.gameObject(), *rateOuter), "Hide");
    h.rateUsPanel = rateOuter;

    // Made after the rate-us question, so that it is drawn over it when a level brings both.
    GameObject& levelHolder = panels.createChild("LevelUp");
    levelHolder.addComponent<UIRect>();
    auto& levelUp = levelHolder.addComponent<LevelUpCard>();
    GameObject* levelOuter = nullptr;
    GameObject& levelCard =
        dialog(levelHolder, "LevelUpPanel", {560, 340}, "Level up!", levelOuter);
    levelUp.panel = levelOuter;
    levelUp.title =
        &label(levelCard, "Level", "", anchor::Center, {0, -70}, {480, 44}, 34, kAccentDark);
    levelUp.unlocks =
        &label(levelCard, "Unlocks", "", anchor::Center, {0, 0}, {480, 80}, 22, kTextDark);
    Button& levelOk = button(levelCard, "LevelUpClose", "Great!", anchor::Center, {0, 100},
                             {200, 60}, kGreen, nullptr, {});
    levelOk.onClick.addCall(&switchFor(*levelOk.gameObject(), *levelOuter), "Hide");

    GameObject* bonusOuter = nullptr;
    GameObject& bonusCard = dialog(panels, "BonusPanel", {520, 300}, "Bonus!", bonusOuter);
    label(bonusCard, "Text", "Great selling! Here is a bonus for your third sale.", anchor::Center,
          {0, -30}, {440, 60}, 22, kTextDark);
    Button& bonusOk = button(bonusCard, "BonusClose", "OK", anchor::Center, {0, 70}, {200, 60},
                             kGreen, nullptr, {});
    bonusOk.onClick.addCall(&switchFor(*bonusOk.gameObject(), *bonusOuter), "Hide");
    h.bonusPanel = bonusOuter;

    GameObject* priceOuter = nullptr;
    GameObject& priceCard =
        dialog(panels, "SetItemPricePanel", {600, 440}, "Set the price", priceOuter);
    GameObject& icon = panel(priceCard, "Icon", anchor::Center, {-190, -70}, {110, 110},
                             Color::rgb(230, 224, 214), 16);
    h.priceIcon = icon.getComponent<Image>();
    const Color kCaption = Color::rgb(110, 116, 130);
    label(priceCard, "CostCaption", "Cost", anchor::Center, {0, -110}, {180, 34}, 20, kCaption,
          TextAlign::Left);
    label(priceCard, "MarketCaption", "Market price", anchor::Center, {0, -70}, {180, 34}, 20,
          kCaption, TextAlign::Left);
    label(priceCard, "NewPriceCaption", "Your price", anchor::Center, {0, -30}, {180, 34}, 20,
          kCaption, TextAlign::Left);
    h.costText = &label(priceCard, "CostValue", "$ 0.0", anchor::Center, {190, -110}, {160, 34}, 24,
                        kTextDark, TextAlign::Left);
    h.marketPriceText = &label(priceCard, "MarketPrice", "$ 0.0", anchor::Center, {190, -70},
                               {160, 34}, 24, kTextDark, TextAlign::Left);
    h.newPriceText = &label(priceCard, "NewPrice", "$ 0.0", anchor::Center, {190, -30}, {160, 34},
                            28, kAccentDark, TextAlign::Left);
    label(priceCard, "ProfitCaption", "Profit per item", anchor::Center, {0, 100}, {500, 34}, 18,
          kCaption);
    h.priceSlider = &slider(priceCard, "PriceSlider", anchor::Center, {0, 50}, {500, 36}, 0, 1, 0);
    h.priceSlider->onValueChanged.addCall(&gm, "UpdatePrice_Slider");
    h.profitText =
        &label(priceCard, "Profit", "$ 0.0", anchor::Center, {0, 128}, {500, 34}, 26, kGreen);
    Text& priceHint = label(priceCard, "PriceHint", "Move the slider to set your price",
                            anchor::Center, {0, 10}, {500, 30}, 21, kRed);
    priceHint.gameObject()->setActive(false);
    Button& priceDone = button(priceCard, "PriceDone", "Done", anchor::Center, {0, 178}, {220, 52},
                               kGreen, nullptr, {});
    auto& done = priceDone.gameObject()->addComponent<PricePanelDone>();
    done.panel = priceOuter;
    done.hint = priceHint.gameObject();
    priceDone.onClick.addCall(&done, "Done");
    h.priceSlider->onValueChanged.addCall(&done, "Moved");
    h.pricePanel = priceOuter;

    // Lock overlays of the products that later levels unlock, meant to lie over their rows of
    // the stock store: overlay i covers product 4 + i (the second to fourth lines of each kind,
    // in product order). Levels 1, 3 and 6 lift entries 0-1, 2-5 and 6-11.
    GameObject& locks = panels.createChild("ProductLocks");
    locks.addComponent<UIRect>();
    locks.setActive(false);
    for (int i = 0; i < 12; ++i) {
        const int level = i < 2 ? 1 : (i < 6 ? 3 : 6);
        const int row = i / 6, column = i % 6;  // six to a row
        const Vec2 at{90.0f + 160.0f * static_cast<float>(column),
                      70.0f + 130.0f * static_cast<float>(row)};
        GameObject& lock = panel(locks, "Lock" + std::to_string(i), anchor::TopLeft, at, {150, 120},
                                 Color::rgb(12, 16, 26, 0.78f), 14);
        label(lock, "Locked", "LOCKED", anchor::Center, {0, -16}, {140, 30}, 22, kAccent);
        label(lock, "Level", "Level " + std::to_string(level), anchor::Center, {0, 20}, {140, 26},
              18, kText);
        h.productLocks.push_back(&lock);
    }
    h.productLocksRoot = &locks;

    buildNotice(s);
    buildLoadingOverlay(s, h.loadingScreen, h.loadingBar);
    return h;
}

}  // namespace sg
