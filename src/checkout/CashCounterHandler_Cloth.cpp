#include "checkout/CashCounterHandler_Cloth.h"

#include "platform/ui/Widgets.h"

namespace sg {

Ref<CashCounterHandler_Cloth> CashCounterHandler_Cloth::Inst;

void CashCounterHandler_Cloth::describe(ClassBuilder<CashCounterHandler_Cloth>& b) {
    b.field("products", &CashCounterHandler_Cloth::products)
        .field("product_Positions", &CashCounterHandler_Cloth::product_Positions)
        .field("currentcustomer", &CashCounterHandler_Cloth::currentcustomer)
        .field("bagIncashCounter", &CashCounterHandler_Cloth::bagIncashCounter)
        .field("randompayment_method", &CashCounterHandler_Cloth::randompayment_method)
        .method("IntractWith_", &CashCounterHandler_Cloth::IntractWith_);
}

void CashCounterHandler_Cloth::awake() {
    Inst = Ref<CashCounterHandler_Cloth>(this);
}

// Answers the tap dispatch; what it does comes with its system.
void CashCounterHandler_Cloth::IntractWith_() {}

}  // namespace sg
