/*
 * Stores one paid order as text and numbers under a few settings keys, and reads it back. The box
 * list doubles as the flag: when it is empty, there is no order to load, update or forget.
 * Remaining seconds are saved with the time of writing, so time spent away can be subtracted
 * later.
 */
#include "ordering/PendingOrder.h"

#include "platform/persist/GameKeys.h"

#include <charconv>
#include <ctime>

#include "platform/persist/SettingsStore.h"

namespace sg {

namespace {

std::function<int64_t()>& clockSource() {
    static std::function<int64_t()> clock;
    return clock;
}

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ',';
        out += n;
    }
    return out;
}

// Skips empty pieces: "a,,b" gives a and b, and empty text gives no names. A box name must not
// contain a comma, or it comes back as two.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        if (end > begin) out.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

}  // namespace

void PendingOrder::setClock(std::function<int64_t()> clock) {
    clockSource() = std::move(clock);
}

int64_t PendingOrder::now() {
    if (clockSource()) return clockSource()();
    return static_cast<int64_t>(std::time(nullptr));
}

void PendingOrder::keep(const std::vector<std::string>& boxes, float secondsLeft) {
    Settings::Batch batch;  // ticket, boxes and countdown reach the file together
    std::string last = keys::orderTicket.get();
    uint64_t number = 0;
    // An empty ticket leaves number at 0, so the first order gets "1"; after "7" comes "8".
    std::from_chars(last.data(), last.data() + last.size(), number);
    keys::orderTicket.set(std::to_string(number + 1));
    keys::orderBoxes.set(join(boxes));
    // Must follow the box list, because keepSecondsLeft returns early while that list is empty.
    keepSecondsLeft(secondsLeft);
}

void PendingOrder::keepSecondsLeft(float secondsLeft) {
    if (keys::orderBoxes.get().empty()) return;
    Settings::Batch batch;
    // The countdown's last frame goes a little past 0; the order has no time left then.
    keys::orderSeconds.set(secondsLeft > 0.0f ? secondsLeft : 0.0f);
    keys::orderWrittenAt.set(std::to_string(now()));
}

std::optional<KeptOrder> PendingOrder::load() {
    KeptOrder order;
    order.boxes = split(keys::orderBoxes.get());
    if (order.boxes.empty()) return std::nullopt;
    order.secondsLeft = keys::orderSeconds.get();
    std::string at = keys::orderWrittenAt.get();
    int64_t written = 0;
    auto res = std::from_chars(at.data(), at.data() + at.size(), written);
    // An unreadable time counts as now, so no time away is subtracted.
    order.writtenAt = res.ec == std::errc{} ? written : now();
    order.ticket = keys::orderTicket.get();
    return order;
}

void PendingOrder::forget() {
    // The store never deletes a key: an empty box list means no order is on its way.
    if (keys::orderBoxes.get().empty()) return;
    Settings::Batch batch;
    keys::orderBoxes.set("");
    keys::orderSeconds.set(0.0f);
    keys::orderWrittenAt.set("");
}

float PendingOrder::secondsLeftNow(const KeptOrder& order) {
    int64_t away = now() - order.writtenAt;
    if (away < 0) away = 0;  // the clock went back: count nothing
    // With 8 seconds left, written at 100 and read at 103, 5 remain; read at 120, the result is 0.
    float left = order.secondsLeft - static_cast<float>(away);
    return left > 0.0f ? left : 0.0f;
}

}  // namespace sg
