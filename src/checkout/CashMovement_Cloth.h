#pragma once
// A note or coin the player lays on the counter from the till: as it appears it glides for a
// moment towards the counter's next note or coin spot.

#include "platform/object/Component.h"

namespace sg {

class CashMovement_Cloth : public Behaviour<CashMovement_Cloth> {
public:
    SG_COMPONENT(CashMovement_Cloth);
    static void describe(ClassBuilder<CashMovement_Cloth>& b);

    bool transform_ = false;  ///< gliding
    bool cashed = true;       ///< true for a note, false for a coin

    void movement(bool valuess);
    void moveto(GameObject* item);
    void waiedd();

    void onEnable() override;
    void update() override;

    static constexpr float kSpeed = 7.0f;         ///< units per second
    static constexpr float kGlideSeconds = 0.3f;  ///< how long the glide lasts
};

}  // namespace sg
