#pragma once
// The open/closed sign at the door: opening and closing the store. The open state itself is the
// hub's `Shopopen`; after the tutorial it is also stored under "shopopen".

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Animator;

class ShopOpen_Close : public Behaviour<ShopOpen_Close> {
public:
    SG_COMPONENT(ShopOpen_Close);
    static void describe(ClassBuilder<ShopOpen_Close>& b);

    Ref<GameObject> OPentxt;       ///< the "open" face, active while open
    Ref<GameObject> CloseText;     ///< the "closed" face, active while closed
    Ref<Animator> PlayAnimations;  ///< flips the sign

    /// A tap on the sign (routed here by the tap dispatch).
    void IntractWith_();
    /// The same as a tap, for scene controls and animation events.
    void wait_call();

    void start() override;

    /// Whether the sign shows open.
    bool showsOpen() const { return checkvalues; }

private:
    bool checkvalues = false;
    void showFaces(bool open);  ///< one face active, the other not, and `checkvalues` to match
    void flip();                ///< plays the flip on the sign's animator
};

}  // namespace sg
