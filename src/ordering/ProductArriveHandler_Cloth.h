#pragma once
// The delivery countdown of a paid stock order. It sits on the countdown panel; showing the
// panel starts the countdown, and when it runs out the ordered boxes appear at the delivery
// point outside the door. Energy or a rewarded video ends the wait at once.

#include "platform/object/Component.h"

namespace sg {

class Text;

class ProductArriveHandler_Cloth : public Behaviour<ProductArriveHandler_Cloth> {
public:
    SG_COMPONENT(ProductArriveHandler_Cloth);
    static void describe(ClassBuilder<ProductArriveHandler_Cloth>& b);

    float timeRemaining = 10.0f;  ///< seconds left on the countdown
    bool timerIsRunning = false;
    Ref<Text> timetxt;
    int32_t poscal = 0;  ///< spacing of the boxes of one delivery, raised by 2 per box

    void speedup();
    void watchvideo();
    void reward();
    void Instobj();

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    long m_keptSecond = -1;  ///< the whole second last written to the kept order
};

}  // namespace sg
