#pragma once
// A task point on the customers' paths: a trigger volume whose flags say what a customer does
// there (wait while carrying items, pick items for a while, step up to the counter, stop
// holding up the customer behind it).

#include <string>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class AI_taskManager_Cloth : public Behaviour<AI_taskManager_Cloth> {
public:
    SG_COMPONENT(AI_taskManager_Cloth);
    static void describe(ClassBuilder<AI_taskManager_Cloth>& b);

    float timeresume = 0.0f;              ///< seconds a customer stays paused here
    std::string Animationname;            ///< state played for each item taken here
    bool stopcustomer = false;            ///< hold a customer who carries items ("Idle 1")
    bool stopcustomer_Animation = false;  ///< picking point
    bool placeproduc = false;             ///< counter point
    bool offcollider = false;             ///< switch off the customer's own stop volume

    /// The task time of one customer (the figure).
    Routine worktime(Ref<GameObject> currentobj);

    void onTriggerEnter(Collider& other) override;
};

}  // namespace sg
