#pragma once
// What the store's goods look like: a pile of folded T-shirts, a pair of folded trousers, a pair
// of shoes on its display lid and a bag, each kind in four colour lines whose shapes differ a
// little too (boots stand taller than trainers, a backpack is not a tote). Every part is a box,
// so that a full store costs few triangles and all goods go out in the renderer's one box draw.
//
// A look stands on its object's origin, front towards +z, and fits the footprint of a box's
// slot column (0.30 x 0.28 at most; trousers 0.26 x 0.34, laid across the box). The parts the
// fold clips move are the children "Top" (the top garment of a pile, scaled to its size),
// "Pair/ShoeL" and "Pair/ShoeR" (the shoes of a pair) and "Handle" (a bag's handle).

#include "platform/math/Math.h"

namespace sg {

class GameObject;

/// The main colour of a product's colour line (the products' numbering, ProductKinds).
Color productColour(int product);

/// Builds the visible parts of a product under `item` (nothing for an unknown product).
void buildGoodsLook(GameObject& item, int product);

/// The size of the top garment of a pile ("Top", a box part: its scale), for the T-shirts (0) and
/// the trousers (1); zero for the other kinds.
Vec3 topGarmentSize(int kind);

/// Height of a look above its base, by kind (0 shirts, 1 trousers, 2 shoes, 3 bags), for the
/// layers of a box.
float goodsHeight(int kind);

}  // namespace sg
