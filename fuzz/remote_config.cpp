// Fuzzes the remote configuration's reading of a response body: any body either gives a JSON
// object, whose keys the game then reads as switches, or nothing with a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"
#include "platform/net/RemoteConfig.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sg::log::setLevel(sg::LogLevel::Off), true);
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = sg::parseConfigDocument(body, error);
    if (!doc) {
        check(!error.empty());
        return 0;
    }
    check(doc->is_object());
    // The switches the ads read, and every key the body brought.
    const sg::AppConfig config(*doc);
    for (const char* key : {"_adsEnabler", "Banner_Enabler", "Enable_AppOpneOnGameStart",
                            "Enable_InterstitialAds", "Enable_NativeAds"}) {
        const bool a = config.GetBool(key, false);
        const bool b = config.GetBool(key, true);
        // A key that is not a boolean falls back; one that is gives the same either way.
        check(a == b || (a == false && b == true));
    }
    for (const auto& [key, value] : doc->items()) {
        check(config.has(key));
        if (value.is_boolean()) check(config.GetBool(key, !value.get<bool>()) == value.get<bool>());
    }
    return 0;
}
