#pragma once
// Keeps its object turned to face the camera the player sees through: the counter camera while
// the player stands at the counter (stored "checkInCounter" 1), the walking camera otherwise.

#include "platform/object/Component.h"

namespace sg {

class lookobject : public Behaviour<lookobject> {
public:
    SG_COMPONENT(lookobject);
    static void describe(ClassBuilder<lookobject>& b);

    void update() override;
};

}  // namespace sg
