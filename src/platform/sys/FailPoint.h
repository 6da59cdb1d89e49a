#pragma once
// Chosen moments at which the fault tests stop the game as a power cut or the system's task
// killer would: with SG_FAILPOINT="NAME:N" in the environment, the N-th time the game reaches
// the point NAME it kills itself with SIGKILL (no clean-up, no flush). SG_FAILPOINT="count"
// instead prints, when the game exits, how often each point was reached, so a test knows which
// N it can pick. SG_FAILPOINT="NAME:fail" makes every pass through a failing point NAME fail
// as a disk's I/O error would. Without the variable a point costs one relaxed atomic load.
//
// The points:
//   "settings-write"           a settings write about to be committed
//   "scene-save-before-rename" a scene save's new file written and flushed, not yet in place
//   "scene-save-after-rename"  the new save in place, its folder not yet flushed
// The failing points:
//   "scene-save-write"         writing a scene save's new file

#include <string>
#include <string_view>

namespace sg::failpoint {

void reach(std::string_view name);
/// True when SG_FAILPOINT is "NAME:fail" for this name: the step it guards fails.
bool failing(std::string_view name);

/// Reads SG_FAILPOINT again (tests; the game reads it once, at the first point reached).
void configureForTest(const std::string& setting);
/// How often `name` was reached since the setting was read (counting only when it names the
/// point or is "count").
long reached(std::string_view name);

}  // namespace sg::failpoint
