#pragma once
// Small vector pictures for Image.icon, drawn with ImGui's draw list in the image's colour:
// products (tshirt, pants, dress, hat, shoes, bag, jacket), store things (box, cart, coin, tag,
// store, computer, person, clock) and controls (lock, check, close, plus, minus, arrows, star,
// gear). A name matches exactly or by containing a keyword ("product_tshirt_red" -> tshirt).

#include <cstdint>
#include <string_view>

#include "platform/math/Ray.h"

struct ImDrawList;

namespace sg::roundshapes {
class CornerAtlas;
}

namespace sg::icons {

/// True when the name is a picture this renderer draws.
bool known(std::string_view name);
/// Draws the named picture fitted into `rect`; false (nothing drawn) for unknown names.
/// Draws the icon in the square centred in `rect`; with `corners` its discs and rounded
/// rectangles are the atlas's smooth ones, else ImGui's polygons.
bool draw(ImDrawList* list, std::string_view name, Rect rect, Color color,
          const roundshapes::CornerAtlas* corners = nullptr);

}  // namespace sg::icons
