// The stock store window and the delivery countdown panel.

#include "scenes/OrderingHud.h"

#include <string>

#include "checkout/MessageTimeout.h"
#include "core/GpManager_Cloth.h"
#include "core/ModalPanel.h"
#include "ordering/ProductArriveHandler_Cloth.h"
#include "ordering/StoreHandler_Cloth.h"
#include "ordering/productStoreManager_Cloth.h"
#include "platform/object/World.h"
#include "platform/ui/PanelSwitch.h"
#include "scenes/AdsHud.h"
#include "scenes/SceneKit.h"
#include "store/ProductCatalog.h"

namespace sg {

namespace {

using namespace palette;

// The position in this list is the tab number. It also indexes `kColumnX` and `kProductKinds` and
// is the argument a tab sends, so a change of order here must be matched in `kProductKinds`.
constexpr std::array<const char*, 4> kPageTitles = {"T-shirts", "Trousers", "Shoes", "Bags"};
// Centres shared by the four tabs and by the four rows of a page. They stand 270 apart, so rows
// 255 wide leave gaps of 15, and the outer row ends at 405 + 127.5 = 532.5, inside the card's half
// width of 580.
constexpr std::array<float, 4> kColumnX = {-405.0f, -135.0f, 135.0f, 405.0f};
constexpr float kWindowW = 1160.0f, kWindowH = 570.0f;
// Offsets run to a panel's centre, so a row covers 300 - 175 = 125 to 475 from the card's top.
// That fits between the tab underline, which ends at 124, and the cart bar, which starts at 570 -
// 46 - 31 = 493.
constexpr float kRowW = 255.0f, kRowH = 350.0f, kRowY = 300.0f;

/// Each product line's colour, for its picture.
constexpr std::array<std::array<Color, 4>, 4> kLineColours = {{
    {Color::rgb(244, 244, 238), Color::rgb(120, 180, 230), Color::rgb(226, 78, 78),
     Color::rgb(86, 178, 104)},
    {Color::rgb(84, 118, 186), Color::rgb(70, 70, 80), Color::rgb(202, 182, 130),
     Color::rgb(150, 152, 160)},
    {Color::rgb(240, 240, 240), Color::rgb(66, 66, 74), Color::rgb(150, 100, 60),
     Color::rgb(222, 70, 70)},
    {Color::rgb(160, 106, 64), Color::rgb(70, 70, 78), Color::rgb(206, 58, 68),
     Color::rgb(214, 176, 124)},
}};

/// Stretches a cover over the whole row and puts a lock on it.
void coverRow(GameObject& cover, GameObject& row, float lockY) {
    // As a child of the row, the cover comes and goes with the row's page.
    cover.setParent(&row, false);
    auto* rect = cover.getComponent<UIRect>();
    // Covers come from two places: the tutorial's are buttons built below, the hub's are made
    // elsewhere. The rect and the image are therefore reused when present and added otherwise.
    if (!rect) rect = &cover.addComponent<UIRect>();
    rect->stretch(0, 0, 0, 0);
    auto* img = cover.getComponent<Image>();
    if (!img) img = &cover.addComponent<Image>();
    // Nearly opaque, so the product barely shows through. The radius of 16 matches the row's own
    // corners.
    img->color = Color::rgb(14, 17, 27, 0.93f);
    img->cornerRadius = 16.0f;
    GameObject& icon =
        panel(cover, "LockIcon", anchor::Center, {0, lockY}, {72, 72}, Color::rgb(255, 214, 140));
    icon.getComponent<Image>()->icon = "lock";
}

/// One product line: picture, name, box price, quantity with plus and minus, add to cart.
productStoreManager_Cloth& buildRow(GameObject& page, int product, float x,
                                    const Ref<GameObject>& box) {
    const ProductInfo& info = ProductCatalog::standard()[static_cast<size_t>(product)];
    // The result is used unchecked, so `product` must be a valid product number. Kind then picks
    // the row of `kLineColours` and variant the column.
    KindVariant kv = *kindVariantOf(product);
    GameObject& row = panel(page, "StoreRow" + std::to_string(product), anchor::Top, {x, kRowY},
                            {kRowW, kRowH}, kRow, 16);
    // The line's logic sits on the row object itself. The buttons below reach it by operation
    // name, given as a string, so a renamed operation has to be changed here too; the compiler
    // won't notice.
    auto& line = row.addComponent<productStoreManager_Cloth>();
    // The same catalogue value is printed as the box price below, so the price shown and the cost
    // the line works with agree.
    line.costproduct = info.boxPrice;
    line.ProductPrefeb = box;

    GameObject& tile = panel(row, "PictureTile", anchor::Top, {0, 70}, {150, 110}, kTile, 14);
    GameObject& pic =
        panel(tile, "Picture", anchor::Center, {0, 0}, {96, 96},
              kLineColours[static_cast<size_t>(kv.kind)][static_cast<size_t>(kv.variant)]);
    pic.getComponent<Image>()->icon = info.icon;
    label(row, "Name", info.name, anchor::Top, {0, 148}, {kRowW - 20, 30}, 22, kText);
    // Fixed text, not read from the catalogue: a different box size has to be edited here by hand.
    label(row, "PerBox", "box of 12", anchor::Top, {0, 174}, {kRowW - 20, 22}, 16, kTextMuted);
    label(row, "BoxPrice", "$ " + formatCartTotal(info.boxPrice), anchor::Top, {0, 206},
          {kRowW - 20, 36}, 30, kAccent);

    button(row, "MinusButton", "-", anchor::Top, {-78, 256}, {54, 46}, kBlue, &line,
           "RemoveProduct_", 30);
    GameObject& well = panel(row, "AmountWell", anchor::Top, {0, 256}, {84, 46}, kWell, 12);
    line.BuyProduct_Amounttxt = &label(well, "Amount", "0", anchor::Center, {0, 0}, {80, 40}, 26);
    button(row, "PlusButton", "+", anchor::Top, {78, 256}, {54, 46}, kBlue, &line, "AddProduct_",
           30);
    button(row, "AddButton", "Add to cart", anchor::Top, {0, 314}, {214, 46}, kGreen, &line,
           "Addto_chart", 22);
    return line;
}

// Builds a hidden notice and returns it for the store to keep. It carries its own
// `MessageTimeout`, set to 2.5 seconds.
GameObject& message(GameObject& parent, const std::string& name, const std::string& title,
                    const std::string& text, Color color) {
    GameObject& m = panel(parent, name, anchor::Center, {0, 30}, {700, 96}, color, 20);
    label(m, "Title", title, anchor::Top, {0, 26}, {660, 32}, 26, kText);
    label(m, "Text", text, anchor::Top, {0, 64}, {660, 44}, 18, kText);
    m.addComponent<MessageTimeout>().seconds = 2.5f;
    m.setActive(false);
    return m;
}

// Builds a hidden tutorial hint on the title bar. On the 1160 wide card it spans -110 to 490 from
// the centre, which keeps it clear of the title, ending at -290, and of the close button, starting
// at 520.
GameObject& hintPill(GameObject& parent, const std::string& name, const std::string& text) {
    GameObject& h = panel(parent, name, anchor::Top, {190, 30}, {600, 44}, kAccentDark, 22);
    label(h, "Text", text, anchor::Center, {0, 0}, {580, 40}, 21, kText);
    h.setActive(false);
    return h;
}

}  // namespace

// Builds the window hidden and fills in the references `store` works with. `boxes` is indexed by
// product number, and `gm.Productslocks` must already hold its overlays, because they are moved
// onto the rows here.
void buildStoreWindow(Scene& s, GpManager_Cloth& gm, StoreHandler_Cloth& store,
                      const std::array<Ref<GameObject>, kProductCount>& boxes) {
    GameObject& c = canvas(s, "StoreCanvas", 40);
    GameObject& dim = fullPanel(c, "StoreWindow", Color::rgb(0, 0, 0, 0.6f));
    dim.addComponent<ModalPanel>();
    GameObject& card =
        panel(dim, "StoreCard", anchor::Center, {0, 48}, {kWindowW, kWindowH}, kCard, 22);
    panel(card, "TitleBar", anchor::Top, {0, 30}, {kWindowW, 60}, kAccent, 22);
    GameObject& titleIcon = panel(card, "TitleIcon", anchor::TopLeft, {42, 30}, {40, 40}, kText);
    titleIcon.getComponent<Image>()->icon = "cart";
    label(card, "Title", "Stock store", anchor::TopLeft, {180, 30}, {220, 44}, 30, kText,
          TextAlign::Left);
    Button& close = button(card, "StoreCloseButton", "X", anchor::TopRight, {-36, 30}, {48, 44},
                           kRed, nullptr, {}, 26);
    auto& closer = close.gameObject()->addComponent<PanelSwitch>();
    // The target is the dimmed backdrop, not the card, so closing removes the whole window at
    // once.
    closer.target = &dim;
    close.onClick.addCall(&closer, "Hide");
    store.closebutton = &close;
    // One window: the purchase hides it, the computer shows it again.
    store.storepanel = &dim;
    store.StorePanel = &dim;

    // Category tabs; each page underlines its own tab.
    for (int k = 0; k < 4; ++k) {
        const auto ku = static_cast<size_t>(k);
        Button& tab = button(card, std::string("StoreTab") + kPageTitles[ku], kPageTitles[ku],
                             anchor::Top, {kColumnX[ku], 94}, {230, 46}, kTile, nullptr, {}, 22);
        // The argument is the page's index as text: Shoes sends "2", and its page is the third
        // pushed into `StorePanels` below.
        tab.onClick.addCall(&store, "SelectStore_panels", std::to_string(k));
    }
    // Indexed by product number, not by build order, so the lock loops below can find a row
    // directly. They dereference the entries unchecked, so the page loop has to fill them first.
    std::array<productStoreManager_Cloth*, kProductCount> rows{};
    for (int k = 0; k < 4; ++k) {
        const auto ku = static_cast<size_t>(k);
        GameObject& page = card.createChild(std::string("StorePage") + kPageTitles[ku]);
        page.addComponent<UIRect>().stretch(0, 0, 0, 0);
        // The mark belongs to the page, so switching pages moves the underline without extra code.
        // It spans 118 to 124, just under the tabs, which end at 117.
        panel(page, "TabMark", anchor::Top, {kColumnX[ku], 121}, {200, 6}, kAccent, 3);
        for (int v = 0; v < 4; ++v) {
            int product = *productNumber(kProductKinds[ku], v);
            rows[static_cast<size_t>(product)] =
                &buildRow(page, product, kColumnX[static_cast<size_t>(v)],
                          boxes[static_cast<size_t>(product)]);
        }
        // Only the first page starts visible; the pages overlap, each filling the card.
        page.setActive(k == 0);
        store.StorePanels.push_back(&page);
    }
    // Pushed in product number order, whatever order the pages were built in.
    for (productStoreManager_Cloth* r : rows) store.totalproducts_scripts.push_back(r);

    // The tutorial keeps two lines closed until it is over.
    for (int product : kTutorialLockedProducts) {
        GameObject& row = *rows[static_cast<size_t>(product)]->gameObject();
        Button& lock = button(row, "TutorialLock", {}, anchor::Center, {0, 0}, {kRowW, kRowH},
                              kWell, nullptr, {});
        // This replaces the size and colour just given to the button. With the lock at -40 the
        // icon covers -76 to -4, leaving room for the text, which starts at 0.
        coverRow(*lock.gameObject(), row, -40);
        label(*lock.gameObject(), "Text", "After the tutorial", anchor::Center, {0, 30},
              {kRowW - 30, 60}, 22, kText);
        store.LockButtons_products.push_back(lock.gameObject());
    }
    // The hub's level lock overlays (with their own texts) go over the rows later levels open.
    for (size_t i = 0; i < gm.Productslocks.size(); ++i) {
        // `i` counts lock overlays, not products; `lockedProduct` translates it.
        int product = lockedProduct(static_cast<int>(i));
        GameObject* cover = gm.Productslocks[i].get();
        // Empty slots and products without a row in this window are skipped; without the range
        // test the lookup in `rows` would run past its end.
        if (!cover || product >= kProductCount) continue;
        // Higher than on the tutorial locks, so the icon ends at -40 and the middle stays free for
        // the overlay's own text.
        coverRow(*cover, *rows[static_cast<size_t>(product)]->gameObject(), -76);
    }

    // The cart: its total (a tap checks it against the cash), clear and buy.
    Button& bar = button(card, "CartTotalBar", {}, anchor::Bottom, {-250, -46}, {600, 62}, kWell,
                         &store, "checkpurchased");
    GameObject& cartIcon =
        panel(*bar.gameObject(), "CartIcon", anchor::Left, {40, 0}, {38, 38}, kAccent);
    cartIcon.getComponent<Image>()->icon = "cart";
    label(*bar.gameObject(), "Caption", "Cart total", anchor::Left, {150, 0}, {160, 40}, 22,
          kTextMuted, TextAlign::Left);
    label(*bar.gameObject(), "Dollar", "$", anchor::Right, {-200, 0}, {30, 40}, 28, kAccent,
          TextAlign::Right);
    // The dollar sign is a separate label, so this text holds just the number. The sign is
    // right-aligned and ends at -185, exactly where this left-aligned label begins, so the two
    // read as one amount.
    store.totalpurchase_txt = &label(*bar.gameObject(), "CartTotal", "0", anchor::Right, {-100, 0},
                                     {170, 44}, 30, kText, TextAlign::Left);
    store.pricebar = &bar;
    button(card, "StoreClearButton", "Clear", anchor::Bottom, {170, -46}, {180, 62}, kGrey, &store,
           "clear", 24);
    button(card, "StoreBuyButton", "Buy", anchor::Bottom, {420, -46}, {280, 62}, kGreen, &store,
           "BuyProduct", 28);

    store.totutrail1 = &hintPill(card, "StoreHint1", "Add one box of White T-shirts to the cart");
    store.totutrail2 = &hintPill(card, "StoreHint2", "Now tap Buy to order it");

    // The three notices hang on the canvas beside the window, not inside it, so hiding the window
    // does not hide them.
    store.Errormsg =
        &message(c, "StoreMessageBusy", "Not now",
                 "An order is on its way, or the cart costs more than your cash.", kRed);
    store.Errormsg1 = &message(c, "StoreMessageEmpty", "Your cart is empty",
                               "Add a box to the cart first.", kAccentDark);
    store.Errormsg2 = &message(
        c, "StoreMessageRefused", "That does not work",
        "Up to 2 boxes a line (one line in the tutorial), no changes while an order is on its "
        "way, and enough cash to pay.",
        kRed);
    dim.setActive(false);
}

// Builds the countdown panel and the first-delivery notice, both hidden, hands them to `store`,
// and returns the countdown's handler to the caller.
ProductArriveHandler_Cloth& buildDeliveryPanel(Scene& s, StoreHandler_Cloth& store) {
    GameObject& c = canvas(s, "DeliveryCanvas", 5);
    GameObject& p = panel(c, "NextDeliveryPanel", anchor::TopRight, {-350, 218}, {260, 156},
                          Color::rgb(24, 30, 44, 0.94f), 18);
    GameObject& clock = panel(p, "ClockIcon", anchor::TopLeft, {28, 26}, {28, 28}, kAccent);
    clock.getComponent<Image>()->icon = "clock";
    label(p, "Caption", "NEXT DELIVERY", anchor::TopLeft, {138, 26}, {170, 22}, 16, kTextMuted,
          TextAlign::Left);
    auto& arrive = p.addComponent<ProductArriveHandler_Cloth>();
    // Only a starting text; the handler holds the label through `timetxt`.
    arrive.timetxt = &label(p, "DeliveryTime", "0: 10", anchor::Top, {0, 68}, {240, 46}, 38, kText);
    button(p, "SpeedUpButton", "Speed up -3", anchor::Top, {-63, 124}, {118, 44}, kBlue, &arrive,
           "speedup", 17);
    Button& video = button(p, "WatchVideoButton", "Watch video", anchor::Top, {63, 124}, {118, 44},
                           kAccentDark, nullptr, {}, 17);
    // The button was made without a handler because `videoControl` receives it together with the
    // operation name. The caption is looked up among the button's children and dereferenced
    // unchecked, so the button must keep its text label.
    videoControl(video, arrive, "watchvideo", *video.gameObject()->getComponentInChildren<Text>(),
                 "No video", {video.gameObject()->getComponent<Image>()}, {});
    p.setActive(false);
    store.NextDelivery_time = &p;

    // A sibling of the countdown panel, so each can be shown without the other. The countdown
    // covers 140 to 296 from the top and this one 304 to 388, so both fit at once.
    GameObject& wait =
        panel(c, "DeliveryWaitPanel", anchor::TopRight, {-350, 346}, {260, 84}, kAccentDark, 18);
    label(wait, "Text", "Your first stock is on its way. Pick it up outside the door!",
          anchor::Center, {0, 0}, {236, 72}, 18, kText);
    wait.setActive(false);
    store.waitpanel = &wait;
    return arrive;
}

}  // namespace sg
