#pragma once
// Taps on the 3D scene. Each press of the primary touch casts one ray from the tap camera through
// the touch point and hands the object hit to the operation its tag selects, in a fixed order:
// the name board, counter items and payment, shelves, boxes, the shop sign, price tags, the cash
// table and the shop computer. Most rows act only while the player looks at something
// interactive (the hub's `Watchobjects`); the counter's objects and the board answer any tap.

#include <memory>

#include "input/PlayerInput1.h"
#include "platform/input/FrameHook.h"
#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace sg {

class Camera;
class GpManager_Cloth;
class purchaseabelproduct_Cloth;
class CashReceive_Cloth;
class ShelfHandler_Cloth;
class ShopOpen_Close;
class ItemPriceManager_Cloth;
class CashCounterHandler_Cloth;
class ComputerShop_Cloth;

/// The operations a tap reaches, one per row of the dispatch. The game uses the default, which
/// calls them; a test may put a recorder in its place.
class TapTargets {
public:
    virtual ~TapTargets() = default;
    virtual void board(GpManager_Cloth& hub);                   ///< "boardname"
    virtual void counterItem(purchaseabelproduct_Cloth& item);  ///< "PurchaseFruit"
    virtual void payment(CashReceive_Cloth& money);             ///< "cashreceive"
    virtual void shelf(ShelfHandler_Cloth& shelf);              ///< "Shelf1".."Shelf4"
    virtual void pickUp(GpManager_Cloth& hub);                  ///< "canPickUp"
    virtual void shopSign(ShopOpen_Close& sign);                ///< "shopopen"
    virtual void priceTag(ItemPriceManager_Cloth& tag);         ///< "setitemprice"
    virtual void cashTable(CashCounterHandler_Cloth& counter);  ///< "cashtabel"
    virtual void computer(ComputerShop_Cloth& computer);        ///< "laptop"
    /// The one that calls the game's operations.
    static TapTargets& game();
};

class InputManager : public Behaviour<InputManager> {
public:
    SG_COMPONENT(InputManager);
    static void describe(ClassBuilder<InputManager>& b);

    InputManager() = default;
    /// A copy shares the camera; it makes its own action set when it wakes.
    InputManager(const InputManager& o)
        : Behaviour<InputManager>(o), _maincamera(o._maincamera), m_targets(o.m_targets) {}

    Ref<Camera> _maincamera;                      ///< the camera taps are cast from
    std::unique_ptr<PlayerInput1> touchControls;  ///< the touch actions, owned (not a field)

    /// The tap dispatch, on the start of "TouchPress" (the context is not used; the point is
    /// the current "TouchPosition").
    void StartTouch(const ActionContext& context);
    /// Does nothing; nothing calls it.
    void EndTouch(const ActionContext&) {}

    /// The dispatch for a tap at a screen point (pixels, y down).
    void dispatchTap(Vec2 screenPoint);
    void setTapTargets(TapTargets* targets) { m_targets = targets ? targets : &TapTargets::game(); }

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void feedInput();
    TapTargets* m_targets = &TapTargets::game();
    FrameHook m_feed;
};

}  // namespace sg
