#pragma once
// The customer spawner of the gameplay scene: one per scene, reached through `Instanced`.

#include "platform/object/Component.h"

namespace sg {

class CustomerHandler_Coth : public Behaviour<CustomerHandler_Coth> {
public:
    SG_COMPONENT(CustomerHandler_Coth);
    static void describe(ClassBuilder<CustomerHandler_Coth>& b);

    /// The spawner of the current scene (set when it is created).
    static Ref<CustomerHandler_Coth> Instanced;

    /// The spawn request: starts spawning while the store is open and the shelves hold items.
    void OnCustomers();

    void awake() override;
};

}  // namespace sg
