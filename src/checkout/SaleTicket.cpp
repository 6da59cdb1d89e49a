/*
 * Numbers sales as decimal text and tells from the one stored number which have been counted.
 */
#include "checkout/SaleTicket.h"

#include <charconv>
#include <cstdint>

#include "platform/persist/GameKeys.h"

namespace sg {

namespace {

/// The ticket's number; 0 (no sale) for an empty or unreadable text.
uint64_t numberOf(std::string_view ticket) {
    uint64_t n = 0;
    const char* end = ticket.data() + ticket.size();
    const auto [last, error] = std::from_chars(ticket.data(), end, n);
    // The whole text must be a number: "12a" stops early and gives 0, as does a value beyond 64
    // bits.
    return error == std::errc{} && last == end ? n : 0;
}

}  // namespace

std::string SaleTicket::next() {
    // Stores nothing: until count runs, another call gives the same ticket.
    return std::to_string(numberOf(keys::saleTicket.get()) + 1);
}

void SaleTicket::count(std::string_view ticket) {
    keys::saleTicket.set(ticket);
}

bool SaleTicket::counted(std::string_view ticket) {
    const uint64_t n = numberOf(ticket);
    // With "7" stored, tickets 1 to 7 are counted and "8" is not.
    return n > 0 && n <= numberOf(keys::saleTicket.get());
}

}  // namespace sg
