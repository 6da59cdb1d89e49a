/*
 * Turns the quality setting into a resolution scale and a lighting mode, then lets the command
 * line replace either one on its own.
 */
#include "app/RenderChoice.h"

#include "frontend/PlayerSettings.h"

namespace sg {

RenderChoice renderChoice(int32_t quality, const Options& options) {
    using Quality = PlayerSettings::Quality;
    using Lighting = RenderScale::Lighting;
    RenderChoice c;
    switch (static_cast<Quality>(quality)) {
        case Quality::Low:
            c = {0.75f, Lighting::PerVertex};
            break;
        case Quality::High:
            c = {1.0f, Lighting::PerPixel};
            break;
        // Automatic, like a number with no case here, leaves both choices automatic.
        case Quality::Automatic:
            break;
    }
    if (options.renderScaleGiven) c.scale = options.renderScale;
    if (options.lightingGiven) c.lighting = options.lighting;
    return c;
}

}  // namespace sg
