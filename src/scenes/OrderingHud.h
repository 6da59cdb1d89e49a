#pragma once
// The screens of the stock store: the store window with its category pages and product rows,
// its messages and tutorial hints, and the delivery countdown panel.

#include <array>

#include "platform/object/Ref.h"
#include "store/ProductKinds.h"

namespace sg {

class Scene;
class GameObject;
class GpManager_Cloth;
class StoreHandler_Cloth;
class ProductArriveHandler_Cloth;

/// Builds the store window into `store`'s fields (pages, rows with their box templates and
/// prices, texts, messages, hints, controls) and lays the hub's level lock overlays over the
/// rows they keep locked: overlay i over product 4 + i.
void buildStoreWindow(Scene& scene, GpManager_Cloth& hub, StoreHandler_Cloth& store,
                      const std::array<Ref<GameObject>, kProductCount>& boxes);

/// Builds the countdown panel (inactive) with its handler and the tutorial's wait panel; sets
/// the store's `NextDelivery_time` and `waitpanel`.
ProductArriveHandler_Cloth& buildDeliveryPanel(Scene& scene, StoreHandler_Cloth& store);

/// The product under level lock overlay i.
constexpr int lockedProduct(int overlay) {
    return 4 + overlay;
}
/// The products that the store's two tutorial lock buttons cover until the tutorial is over.
inline constexpr std::array<int, 2> kTutorialLockedProducts = {2, 3};

}  // namespace sg
