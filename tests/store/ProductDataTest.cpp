// Product numbers of kind and variant, and the product catalogue file.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "store/ProductCatalog.h"
#include "store/ProductKinds.h"

namespace sg {
namespace {

// Checks the numbering that ties a product's kind and variant to one number from 0 to 15, and the
// catalogue that gives each number its name, icon, cost and price. The numbering is tested in both
// directions, because the catalogue is indexed by number while its entries also state kind and
// variant, which have to agree. The refusal tests start from a valid document, spoil one thing in
// it and look for the reason in the error text.
TEST(ProductNumber, FollowsTheKindAndVariantTable) {
    // Rows are kinds, columns variants. Variant 0 has the kind's own number; the others follow in
    // threes from 4, as 4 + 3 * kind + variant - 1. Kind 3 with variant 1 gives 4 + 9 + 0 = 13.
    const int table[4][4] = {{0, 4, 5, 6}, {1, 7, 8, 9}, {2, 10, 11, 12}, {3, 13, 14, 15}};
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 4; ++v) {
            std::optional<int> p = productNumber(kProductKinds[static_cast<size_t>(k)], v);
            ASSERT_TRUE(p.has_value()) << k << " " << v;
            EXPECT_EQ(*p, table[k][v]);
            std::optional<KindVariant> back = kindVariantOf(*p);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->kind, k);
            EXPECT_EQ(back->variant, v);
        }
}

TEST(ProductNumber, UnknownKindsAndVariantsHaveNone) {
    struct Case {
        const char* kind;
        int variant;
    };
    // Names must match exactly: case, a plural or a trailing space is enough to find nothing.
    // Variants run from 0 to 3, so -1 and 4 are the nearest misses.
    for (Case c : {Case{"shirt", 0}, Case{"", 0}, Case{"Shirts", 1}, Case{"Bag", -1},
                   Case{"Bag", 4}, Case{"Pant ", 2}})
        EXPECT_FALSE(productNumber(c.kind, c.variant).has_value()) << c.kind << c.variant;
    EXPECT_FALSE(kindVariantOf(-1).has_value());
    EXPECT_FALSE(kindVariantOf(16).has_value());
}

TEST(ProductCatalog, TheGamesFileHoldsSixteenSensiblePrices) {
    std::string error;
    auto products = ProductCatalog::loadFile(ProductCatalog::assetDir() / "products.json", &error);
    ASSERT_TRUE(products.has_value()) << error;
    for (const ProductInfo& p : *products) {
        EXPECT_FALSE(p.name.empty());
        // rfind with position 0 can only match at the start, so this tests for the prefix.
        EXPECT_EQ(p.icon.rfind("product_", 0), 0u) << p.icon;
        EXPECT_GT(p.cost, 1.0f);
        EXPECT_LT(p.cost, 200.0f);
        // The price panel's slider runs from the cost to 40 % above it.
        EXPECT_GE(p.price, p.cost);
        // A price outside the range would show clamped on the panel and so differ from the one in
        // the record.
        EXPECT_LE(p.price, p.cost * 1.4f);
    }
    EXPECT_EQ(ProductCatalog::standard()[13].name, (*products)[13].name);
}

// Builds a catalogue that parses. Cost is 10 + n and price 12 + n, so a value tells which product
// it came from and the price is above the cost for each number.
nlohmann::json validCatalog() {
    nlohmann::json list = nlohmann::json::array();
    for (int n = 0; n < 16; ++n) {
        KindVariant kv = *kindVariantOf(n);
        list.push_back({{"number", n},
                        {"kind", std::string(kProductKinds[static_cast<size_t>(kv.kind)])},
                        {"variant", kv.variant},
                        {"name", "P" + std::to_string(n)},
                        {"icon", "product_box"},
                        {"cost", 10.0 + n},
                        {"price", 12.0 + n}});
    }
    return {{"products", list}};
}

TEST(ProductCatalog, ReadsEveryFieldByProductNumber) {
    nlohmann::json doc = validCatalog();
    // The entries swap places but keep their numbers, so index 9 must still give P9 with cost 19
    // and price 21.
    std::swap(doc["products"][2], doc["products"][9]);  // order in the file does not matter
    auto products = ProductCatalog::parse(doc.dump());
    ASSERT_TRUE(products.has_value());
    EXPECT_EQ((*products)[9].name, "P9");
    EXPECT_FLOAT_EQ((*products)[9].cost, 19.0f);
    EXPECT_FLOAT_EQ((*products)[9].price, 21.0f);
    EXPECT_EQ((*products)[2].icon, "product_box");
}

TEST(ProductCatalog, RefusesAFileThatCannotPriceEveryProduct) {
    struct Case {
        const char* what;
        // Changes a fresh copy of the valid document in place; reason is a piece of text the error
        // must then contain.
        std::function<void(nlohmann::json&)> spoil;
        const char* reason;
    };
    // Product 7 is Pant variant 1, which is why a Shirt there must be answered with "Pant".
    // Renumbering product 5 as 4 also leaves 5 missing, yet the reason must be the double number.
    const std::vector<Case> cases = {
        {"missing product", [](nlohmann::json& d) { d["products"].erase(5); }, "product 5"},
        {"twice", [](nlohmann::json& d) { d["products"][5]["number"] = 4; }, "twice"},
        {"wrong kind", [](nlohmann::json& d) { d["products"][7]["kind"] = "Shirt"; }, "Pant"},
        {"wrong variant", [](nlohmann::json& d) { d["products"][7]["variant"] = 2; }, "variant"},
        {"out of range", [](nlohmann::json& d) { d["products"][0]["number"] = 16; }, "0 to 15"},
        {"below cost", [](nlohmann::json& d) { d["products"][3]["price"] = 1.0; }, "below"},
        {"free", [](nlohmann::json& d) { d["products"][3]["cost"] = 0.0; }, "more than 0"},
        {"no name", [](nlohmann::json& d) { d["products"][3].erase("name"); }, "name"},
        {"no list",
         [](nlohmann::json& d) {
             // Replaces the whole document by an object without a product list.
             d = {{"items", 1}};
         },
         "products"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = validCatalog();
        c.spoil(doc);
        std::string error;
        EXPECT_FALSE(ProductCatalog::parse(doc.dump(), &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // JSON cut off in the middle must come back as an empty result and not as an exception.
    std::string error;
    EXPECT_FALSE(ProductCatalog::parse("{\"products\": [", &error).has_value());
    EXPECT_FALSE(ProductCatalog::loadFile("/nonexistent/products.json", &error).has_value());
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace sg
