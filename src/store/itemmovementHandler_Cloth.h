#pragma once
// An item's flight between a box slot and a shelf slot: one second of steps that curve about
// the world origin, with the folding animation and the placing sound.

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Animator;

class itemmovementHandler_Cloth : public Behaviour<itemmovementHandler_Cloth> {
public:
    SG_COMPONENT(itemmovementHandler_Cloth);
    static void describe(ClassBuilder<itemmovementHandler_Cloth>& b);

    bool transform_ = false;     ///< flying towards a shelf slot
    bool transformback = false;  ///< flying back towards a box slot
    Ref<GameObject> movepos;     ///< the slot flown to
    Ref<Animator> object_anim;   ///< plays the folding animations (optional)
    bool changescale = false;    ///< take the slot's scale and rotation when a flight starts

    void movement(bool valuess, GameObject* saved);
    void movementback(bool valuess, GameObject* saved);
    void waiedd();
    void waiedd1();
    void moveto(GameObject* item);
    void moveback(GameObject* item);

    void update() override;

    /// One step of the flight: from `from` towards `to` by the fraction `t` of the turn between
    /// the two directions seen from the origin, and of the change in distance from it.
    static Vec3 slerpAboutOrigin(Vec3 from, Vec3 to, float t);

private:
    void startFlight(GameObject* saved, const char* clip);
    void step(GameObject* item);
};

}  // namespace sg
