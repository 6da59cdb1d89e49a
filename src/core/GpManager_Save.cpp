// The hub's scene save.

#include "core/GpManager_Cloth.h"

namespace sg {

// The scene save comes with saving the store's boxes and customers.
void GpManager_Cloth::autosave() {}

}  // namespace sg
