#include "customers/CustomerHandler_Coth.h"

namespace sg {

Ref<CustomerHandler_Coth> CustomerHandler_Coth::Instanced;

void CustomerHandler_Coth::describe(ClassBuilder<CustomerHandler_Coth>& b) {
    b.method("OnCustomers", &CustomerHandler_Coth::OnCustomers);
}

void CustomerHandler_Coth::awake() {
    Instanced = Ref<CustomerHandler_Coth>(this);
}

void CustomerHandler_Coth::OnCustomers() {
    // comes with the customers
}

}  // namespace sg
