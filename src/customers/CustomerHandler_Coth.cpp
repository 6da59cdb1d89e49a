#include "customers/CustomerHandler_Coth.h"

namespace sg {

Ref<CustomerHandler_Coth> CustomerHandler_Coth::Instanced;

void CustomerHandler_Coth::describe(ClassBuilder<CustomerHandler_Coth>& b) {
    b.method("OnCustomers", &CustomerHandler_Coth::OnCustomers);
}

void CustomerHandler_Coth::awake() {
    Instanced = Ref<CustomerHandler_Coth>(this);
}

void CustomerHandler_Coth::start() {}
void CustomerHandler_Coth::update() {}
void CustomerHandler_Coth::OnCustomers() {}
Routine CustomerHandler_Coth::SpawnObjectRoutine() {
    co_return;
}
void CustomerHandler_Coth::CustomersChecked() {}
void CustomerHandler_Coth::waited() {}
void CustomerHandler_Coth::spwans() {}
void CustomerHandler_Coth::LunchMultipal_Customers() {}
void CustomerHandler_Coth::OnCustomersSpeed() {}

}  // namespace sg
