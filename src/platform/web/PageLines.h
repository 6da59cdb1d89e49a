#pragma once
// Lines of a scenario script that the page sends while the game runs (a test driving the
// browser plays through them, as a program does through standard input on the desktop):
// page.js's sgPage.script(text) hands them over, sgPage.endScript() says there are no more.

#include <string>

namespace sg::pagelines {

/// The next line the page sent, if there is one.
bool next(std::string& line);
/// True once the page has said that no more lines come (and all were taken).
bool ended();

}  // namespace sg::pagelines
