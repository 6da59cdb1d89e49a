#pragma once
// Hides an object a while after this component is enabled (every enabling waits afresh).

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;

class DisableObjects_Cloth : public Behaviour<DisableObjects_Cloth> {
public:
    SG_COMPONENT(DisableObjects_Cloth);
    static void describe(ClassBuilder<DisableObjects_Cloth>& b);

    Ref<GameObject> offobject;
    float time_ = 0.0f;  ///< seconds

    void onEnable() override;

private:
    Routine hideLater();
};

}  // namespace sg
