#pragma once
// The four product kinds, their variants and the product numbers that index the price records
// and the item templates: kind k has product k for variant 0 and 4 + 3k + (v - 1) for 1 to 3.

#include <array>
#include <optional>
#include <string_view>

#include "platform/persist/GameKeys.h"

namespace sg {

constexpr std::array<std::string_view, 4> kProductKinds = {"Shirt", "Pant", "Shoes", "Bag"};
/// The stored key that holds the variant on the shelf of each kind.
constexpr std::array<keys::IntKey, 4> kVariantKeys = {keys::shirtLine, keys::pantLine,
                                                      keys::shoesLine, keys::bagLine};
constexpr int kProductCount = 16;

/// 0 to 3 for "Shirt", "Pant", "Shoes", "Bag" (exact text); nullopt for anything else.
std::optional<int> kindIndex(std::string_view kind);
/// The product number of a kind and variant; nullopt for an unknown kind or a variant outside 0-3.
std::optional<int> productNumber(std::string_view kind, int variant);
/// The kind and variant of a product number 0 to 15.
struct KindVariant {
    int kind = 0;
    int variant = 0;
};
std::optional<KindVariant> kindVariantOf(int product);

}  // namespace sg
