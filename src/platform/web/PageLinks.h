#pragma once
// Links in the page (sys/Links.h checks them first: http and https only).

#include <string_view>

namespace sg::pagelinks {

/// Opens `url` in a new tab of the browser, with no hold on the game's page (noopener,
/// noreferrer). Browsers open it only soon after a touch, a click or a key (the game's tap
/// handlers run in the next frame, well within that); true when the browser was asked.
bool openTab(std::string_view url);

}  // namespace sg::pagelinks
