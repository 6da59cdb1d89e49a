/*
 * Registers the array of shelf references with the class builder under "shelfs".
 */
#include "store/ShlefProductPick_Cloth.h"

#include "store/ShelfHandler_Cloth.h"

namespace sg {

void ShlefProductPick_Cloth::describe(ClassBuilder<ShlefProductPick_Cloth>& b) {
    b.field("shelfs", &ShlefProductPick_Cloth::shelfs);
}

}  // namespace sg
