#pragma once
// The product catalogue: cost, starting selling price, picture and name of each of the 16
// products, read from assets/products.json. The gameplay scene copies it into the hub's price
// records.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/ProductKinds.h"

namespace sg {

struct ProductInfo {
    std::string name;
    std::string icon;  ///< picture name for the price panel and the stock store
    float cost = 0.0f;
    float price = 0.0f;     ///< starting selling price
    float boxPrice = 0.0f;  ///< what one delivered box of it costs in the stock store (0: none)
};

class ProductCatalog {
public:
    using Products = std::array<ProductInfo, kProductCount>;

    /// Parses the catalogue text. Each of the 16 product numbers must appear exactly once, with
    /// the kind and variant that number stands for, a cost above 0 and a price not below it;
    /// a "boxPrice", where given, must be above 0.
    /// On failure returns nullopt and puts the reason in `error`.
    static std::optional<Products> parse(std::string_view json, std::string* error = nullptr);
    static std::optional<Products> loadFile(const std::filesystem::path& file,
                                            std::string* error = nullptr);

    /// The game's catalogue from the asset folder; logs an error and gives zero-priced,
    /// unnamed products when the file cannot be used.
    static const Products& standard();
    /// Where standard() looks: the folder set here, else the source tree's assets/.
    static void setAssetDir(std::filesystem::path dir);
    static std::filesystem::path assetDir();
};

}  // namespace sg
