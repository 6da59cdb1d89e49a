/*
 * Builds a small card of three buttons, each wired to the given customer handler by method name;
 * the names are plain strings, so the compiler does not notice when a method is renamed.
 */
#include "scenes/DevMenuHud.h"

#include "customers/CustomerHandler_Coth.h"
#include "scenes/SceneKit.h"

namespace sg {

void buildDevMenu(Scene& s, CustomerHandler_Coth& spawner) {
    using namespace palette;
    GameObject& root = canvas(s, "DevMenu", 20);
    // At the left, between the reward offers above and the walking stick below.
    GameObject& card = panel(root, "DevPanel", anchor::TopLeft, {125, 341}, {210, 168}, kPanel, 16);
    panel(card, "Accent", anchor::TopLeft, {14, 20}, {8, 20}, kAccentDark, 4);
    label(card, "Title", "DEV: CUSTOMERS", anchor::Top, {8, 20}, {170, 24}, 15,
          Color::rgb(180, 190, 210));
    // Button centres are 42 apart and each is 36 tall, leaving gaps of 6; the last ends at 158 on
    // the 168-high card.
    button(card, "DevSpawnButton", "Spawn", anchor::Top, {0, 56}, {180, 36}, kGreen, &spawner,
           "spwans", 18);
    button(card, "DevCrowdButton", "Crowd", anchor::Top, {0, 98}, {180, 36}, kBlue, &spawner,
           "LunchMultipal_Customers", 18);
    button(card, "DevFastButton", "Fast customer", anchor::Top, {0, 140}, {180, 36}, kAccentDark,
           &spawner, "OnCustomersSpeed", 18);
}

}  // namespace sg
