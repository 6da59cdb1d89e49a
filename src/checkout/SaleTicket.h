#pragma once
// Each sale's ticket, so that a sale is counted exactly once whenever the game is stopped.
//
// A sale's stored values (cash, level progress, level) are in the settings store, the paying
// customer (its walk state and the items it carries) in the scene save: the disk may hold one
// step of the sale without the other. So the paying customer gets the next ticket and is saved
// holding it before the sale's values commit together with that ticket ("sale_ticket", the
// ticket of the sale counted last). A customer brought back by a restart holding a ticket the
// settings have counted has paid; one holding any other ticket has not, and pays at the counter.

#include <string>
#include <string_view>

namespace sg {

class SaleTicket {
public:
    // The ticket of the sale counted last is the settings key keys::saleTicket.

    /// The ticket the next sale gets.
    static std::string next();
    /// Counts the sale of `ticket`: to be written in the sale's own settings batch.
    static void count(std::string_view ticket);
    /// Whether the stored values hold the sale of `ticket` (false for an empty ticket).
    static bool counted(std::string_view ticket);
};

}  // namespace sg
