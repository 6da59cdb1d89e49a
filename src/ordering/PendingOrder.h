#pragma once
// A paid order that has not arrived yet, kept in the settings store so that leaving the
// gameplay scene during the countdown never loses it: the box templates by name, the seconds
// the countdown had left and the wall-clock moment that was written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sg {

struct KeptOrder {
    std::vector<std::string> boxes;  ///< box template names, in order
    float secondsLeft = 0.0f;        ///< countdown left when it was written
    int64_t writtenAt = 0;           ///< wall clock, seconds
    std::string ticket;              ///< tells this order from every other; empty in old stores
};

class PendingOrder {
public:
    // The kept order is in the settings keys keys::orderBoxes, orderSeconds, orderWrittenAt and
    // orderTicket (the ticket of the order kept last: it stays when the order goes, so tickets
    // never repeat).
    /// The scene save's note naming the ticket of the order whose boxes the save holds.
    static constexpr const char* kDeliveredNote = "deliveredOrder";

    /// Keeps a new order under a new ticket.
    static void keep(const std::vector<std::string>& boxes, float secondsLeft);
    /// Updates the countdown of the kept order (nothing when none is kept).
    static void keepSecondsLeft(float secondsLeft);
    static std::optional<KeptOrder> load();
    static void forget();
    /// Seconds the countdown still has, counting the wall-clock time since it was written.
    static float secondsLeftNow(const KeptOrder& order);

    /// The wall clock in seconds (tests set their own; null restores the system clock).
    static void setClock(std::function<int64_t()> clock);
    static int64_t now();
};

}  // namespace sg
