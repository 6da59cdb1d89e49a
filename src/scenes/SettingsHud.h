#pragma once
// The settings panel of the main menu and of the pause panel (frontend/SettingsPanel): a card
// over the dimmed screen, on a canvas of its own above the HUD and the store's panels.

#include "frontend/SettingsPanel.h"

namespace sg {

class Scene;

/// Builds the panel, hidden, as "SettingPanel" on the canvas "SettingsCanvas"; its rows are
/// named after their settings ("MusicVolume/Slider", "LeftHanded/Option1", ...).
SettingsPanel& buildSettingsPanel(Scene& scene);

}  // namespace sg
