#pragma once
// Opens web links (rate the store, privacy page) in the player's browser through the desktop's
// own handler. The link is handed over as one argument and is never seen by a shell.

#include <string>
#include <string_view>

namespace sg {

class Links {
public:
    /// Starts the desktop's link handler for an http:// or https:// link and returns at once;
    /// false (with a log line) when the link is refused or the handler could not be started.
    static bool open(std::string_view url);
    /// Whether `open` would hand this link over: http or https, no control characters.
    static bool isAcceptable(std::string_view url);
    /// Runs this program instead of the desktop handler (empty: back to the handler). With an
    /// override the desktop session check is skipped, so tests never start a browser.
    static void setLauncherForTests(std::string path);
    /// Headless runs and tests switch link opening off: `open` then only logs the link.
    static void setEnabled(bool enabled);
    /// The last link `open` accepted (opened or, when switched off, only logged).
    static const std::string& lastLink();
};

}  // namespace sg
