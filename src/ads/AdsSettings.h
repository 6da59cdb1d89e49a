#pragma once
// Build settings of the ads: the application id and the ad unit ids of this build, the address
// of the remote configuration, and whether this is a development (editor) build. Each can be
// given on the compiler's command line; the values here are placeholders.

#ifndef SG_ADS_APP_ID
#define SG_ADS_APP_ID "house-app-0000000000"
#endif
#ifndef SG_ADS_UNIT_APP_OPEN
#define SG_ADS_UNIT_APP_OPEN "house-unit/app-open"
#endif
#ifndef SG_ADS_UNIT_BANNER
#define SG_ADS_UNIT_BANNER "house-unit/banner"
#endif
#ifndef SG_ADS_UNIT_NATIVE_BANNER
#define SG_ADS_UNIT_NATIVE_BANNER "house-unit/native-banner"
#endif
#ifndef SG_ADS_UNIT_INTERSTITIAL
#define SG_ADS_UNIT_INTERSTITIAL "house-unit/interstitial"
#endif
#ifndef SG_ADS_UNIT_REWARDED_INTERSTITIAL
#define SG_ADS_UNIT_REWARDED_INTERSTITIAL "house-unit/rewarded-interstitial"
#endif
#ifndef SG_ADS_UNIT_REWARDED
#define SG_ADS_UNIT_REWARDED "house-unit/rewarded"
#endif
#ifndef SG_REMOTE_CONFIG_URL
#define SG_REMOTE_CONFIG_URL ""
#endif
#ifndef SG_ADS_EDITOR_BUILD
#define SG_ADS_EDITOR_BUILD 0
#endif

namespace sg::ads_settings {
constexpr const char* kAppId = SG_ADS_APP_ID;
constexpr const char* kAppOpenUnit = SG_ADS_UNIT_APP_OPEN;
constexpr const char* kBannerUnit = SG_ADS_UNIT_BANNER;
constexpr const char* kNativeBannerUnit = SG_ADS_UNIT_NATIVE_BANNER;
constexpr const char* kInterstitialUnit = SG_ADS_UNIT_INTERSTITIAL;
constexpr const char* kRewardedInterstitialUnit = SG_ADS_UNIT_REWARDED_INTERSTITIAL;
constexpr const char* kRewardedUnit = SG_ADS_UNIT_REWARDED;
/// Empty: no remote configuration unless --remote-config gives one.
constexpr const char* kRemoteConfigUrl = SG_REMOTE_CONFIG_URL;
constexpr bool kEditorBuild = SG_ADS_EDITOR_BUILD != 0;
}  // namespace sg::ads_settings
