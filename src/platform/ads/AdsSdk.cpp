/*
 * Chooses the SDK that the game talks to: the one passed to install(), or a built-in local one
 * while the pointer is null.
 */
#include "platform/ads/AdsSdk.h"

#include "platform/ads/LocalAdsSdk.h"

namespace sg {

namespace {
AdsSdk* g_installed = nullptr;
}

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            break;
    }
    return "rewarded interstitial";
}

AdsSdk& AdsSdk::current() {
    // Built on the first call, even when another SDK is installed.
    static LocalAdsSdk local;
    return g_installed ? *g_installed : local;
}

void AdsSdk::install(AdsSdk* sdk) {
    g_installed = sdk;
}

}  // namespace sg
