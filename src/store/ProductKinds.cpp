/*
 * Converts between product numbers and kind with variant, giving nullopt for input out of range.
 */
#include "store/ProductKinds.h"

namespace sg {

std::optional<int> kindIndex(std::string_view kind) {
    for (size_t i = 0; i < kProductKinds.size(); ++i)
        if (kProductKinds[i] == kind) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> productNumber(std::string_view kind, int variant) {
    std::optional<int> k = kindIndex(kind);
    if (!k || variant < 0 || variant > 3) return std::nullopt;
    if (variant == 0) return *k;
    // Bag (3), variant 2: 4 + 9 + 1 = 14.
    return 4 + 3 * *k + (variant - 1);
}

std::optional<KindVariant> kindVariantOf(int product) {
    if (product < 0 || product >= kProductCount) return std::nullopt;
    if (product < 4) return KindVariant{product, 0};
    // Back from 14: 10 / 3 = 3, and 10 % 3 + 1 = 2.
    int k = (product - 4) / 3;
    return KindVariant{k, (product - 4) % 3 + 1};
}

}  // namespace sg
