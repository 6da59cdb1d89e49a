#pragma once
// Keeps `target` shown exactly while `watched` is active in the hierarchy (the bill on the
// screen, shown only while the player stands behind the counter).

#include "platform/object/Component.h"

namespace sg {

class ShowWhileActive : public Behaviour<ShowWhileActive> {
public:
    SG_COMPONENT(ShowWhileActive);
    static void describe(ClassBuilder<ShowWhileActive>& b);

    Ref<GameObject> watched;
    Ref<GameObject> target;

    void lateUpdate() override;
};

}  // namespace sg
