#pragma once
// The developer controls (shown with --dev): a small panel that calls in customers.

namespace sg {

class Scene;
class CustomerHandler_Coth;

/// A canvas "DevMenu" with buttons for one spawn pass, a stream of spawn requests and a fast
/// customer.
void buildDevMenu(Scene& scene, CustomerHandler_Coth& spawner);

}  // namespace sg
