#pragma once
// The page's saved game (web/store.js): the data folder lives in the page's memory and is copied
// into the browser's IndexedDB, in one transaction, after each frame in which the disk writer
// wrote to it. What the game's persistence layer asks of the page; nothing here blocks.

#include <string>

namespace sg::pagestore {

/// The disk writer has written to the data folder: the page copies it into its storage once
/// the frame has handed the browser its thread back.
void written();

struct State {
    std::string problem;  ///< why the browser's storage takes none of the writes now; "" if it does
    bool forGood = false;  ///< the page has no storage at all in this run: nothing will be kept
    bool waiting = false;  ///< writes in the page's memory not yet committed to the storage
};
State state();

/// Whether this tab owns the saved game (another tab of the page holds it: `holder` says so).
bool owner(std::string& holder);

/// Writes to the game's log what the page's storage has reported since the last call.
void logNews();

}  // namespace sg::pagestore
