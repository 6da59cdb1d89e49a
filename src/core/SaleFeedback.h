#pragma once
// What every sale gives back on the HUD: the amount floats up as "+ $12.40" from the counter to
// the cash chip, and the level bar glows for a moment. One per scene; `sale` does nothing in a
// scene without one.

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Image;
class Text;

class SaleFeedback : public Behaviour<SaleFeedback> {
public:
    SG_COMPONENT(SaleFeedback);
    static void describe(ClassBuilder<SaleFeedback>& b);

    /// The feedback of the loaded scene (set when it is created).
    static Ref<SaleFeedback> instance;

    Ref<GameObject> amount;  ///< the floating amount (a UIRect the flight moves)
    Ref<Text> amountText;
    Ref<Image> glow;  ///< over the level bar, fading out
    /// The flight, in reference pixels at anchor points of the canvas (as UIRect.place takes
    /// them): from over the counter to beside the cash chip.
    Vec2 fromAnchor{0.5f, 1.0f}, fromCenter{0, -150};
    Vec2 toAnchor{0, 0}, toCenter{150, 92};
    Vec2 size{260, 48};
    float seconds = 1.2f;      ///< the amount's flight
    float glowSeconds = 0.8f;  ///< the bar's glow

    /// Shows a sale of `value` on the scene's feedback.
    static void sale(float value);
    void show(float value);
    /// How far the flight has come, 0 to 1 (1: done, nothing floating).
    float progress() const;

    void awake() override;
    void update() override;

private:
    float m_age = 0.0f;
    bool m_running = false;
    void place(float t);
};

}  // namespace sg
