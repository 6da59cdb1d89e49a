#pragma once
// The links the front end opens: the game's page and the maker's page in the app store, and the
// privacy policy. They are build settings; the defaults are placeholders.

#ifndef SG_RATE_US_LINK
#define SG_RATE_US_LINK "https://apps.example.invalid/store-game"
#endif
#ifndef SG_MORE_GAMES_LINK
#define SG_MORE_GAMES_LINK "https://apps.example.invalid/developer/thread-and-till-games"
#endif
#ifndef SG_PRIVACY_POLICY_LINK
#define SG_PRIVACY_POLICY_LINK "https://apps.example.invalid/store-game/privacy"
#endif

namespace sg::links {

constexpr const char* kGamePage = SG_RATE_US_LINK;
constexpr const char* kDeveloperPage = SG_MORE_GAMES_LINK;
constexpr const char* kPrivacyPolicy = SG_PRIVACY_POLICY_LINK;

}  // namespace sg::links
