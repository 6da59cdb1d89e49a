/*
 * Reads the product list from JSON and checks it as a whole, so a caller gets either all 16
 * products or a reason for the failure. loadFile hands the file's text to parse, which runs
 * readProduct on each entry and then looks for missing numbers. standard() loads once, on its
 * first call, and keeps that result, so setAssetDir has to come before it.
 */
#include "store/ProductCatalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"

namespace sg {

namespace {

// A local static is built on first use, so the override can be set even during static
// initialisation.
std::filesystem::path& assetDirOverride() {
    static std::filesystem::path dir;
    return dir;
}

// Returns false so that a check can report and leave in one statement; with a null `error` the
// reason is dropped.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Each type is tested before get(), which throws on a mismatch. A failure can leave `out` partly
// filled; parse then discards it.
bool readProduct(const nlohmann::json& j, ProductCatalog::Products& out, std::array<bool, 16>& seen,
                 std::string* error) {
    if (!j.is_object()) return fail(error, "a product entry is not an object");
    if (!j.contains("number") || !j["number"].is_number_integer())
        return fail(error, "a product has no whole \"number\"");
    int n = j["number"].get<int>();
    auto kv = kindVariantOf(n);
    if (!kv) return fail(error, "product number " + std::to_string(n) + " is not 0 to 15");
    std::string at = "product " + std::to_string(n);
    if (seen[static_cast<size_t>(n)]) return fail(error, at + " appears twice");
    seen[static_cast<size_t>(n)] = true;
    // Kind and variant must agree with the number. Product 7 gives (7 - 4) / 3 = 1, "Pant", and (7
    // - 4) % 3 + 1 = 1, so variant 1.
    if (!j.contains("kind") || !j["kind"].is_string() ||
        j["kind"].get<std::string>() != kProductKinds[static_cast<size_t>(kv->kind)])
        return fail(error, at + " must be of kind " +
                               std::string(kProductKinds[static_cast<size_t>(kv->kind)]));
    if (!j.contains("variant") || !j["variant"].is_number_integer() ||
        j["variant"].get<int>() != kv->variant)
        return fail(error, at + " must be variant " + std::to_string(kv->variant));
    for (const char* f : {"cost", "price"})
        if (!j.contains(f) || !j[f].is_number())
            return fail(error, at + " has no number \"" + f + "\"");
    for (const char* f : {"name", "icon"})
        if (!j.contains(f) || !j[f].is_string())
            return fail(error, at + " has no text \"" + f + "\"");
    ProductInfo& p = out[static_cast<size_t>(n)];
    p.cost = j["cost"].get<float>();
    p.price = j["price"].get<float>();
    p.name = j["name"].get<std::string>();
    p.icon = j["icon"].get<std::string>();
    // The negated comparison also refuses NaN, which `cost <= 0` would let through.
    if (!(p.cost > 0.0f)) return fail(error, at + " must cost more than 0");
    if (!(p.price >= p.cost)) return fail(error, at + " must not sell below its cost");
    // Left out, boxPrice stays 0; a written 0 is refused.
    if (j.contains("boxPrice")) {
        if (!j["boxPrice"].is_number()) return fail(error, at + " has no number \"boxPrice\"");
        p.boxPrice = j["boxPrice"].get<float>();
        if (!(p.boxPrice > 0.0f)) return fail(error, at + " must sell its box for more than 0");
    }
    return true;
}

}  // namespace

std::optional<ProductCatalog::Products> ProductCatalog::parse(std::string_view json,
                                                              std::string* error) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        fail(error, "not valid JSON");
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        fail(error, "no \"products\" list");
        return std::nullopt;
    }
    Products out;
    std::array<bool, 16> seen{};
    for (const auto& j : doc["products"])
        if (!readProduct(j, out, seen, error)) return std::nullopt;
    // Duplicates and numbers out of range have already failed, so only gaps remain. An empty list
    // reports product 0.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) {
            fail(error, "product " + std::to_string(i) + " is missing");
            return std::nullopt;
        }
    return out;
}

std::optional<ProductCatalog::Products> ProductCatalog::loadFile(const std::filesystem::path& file,
                                                                 std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

void ProductCatalog::setAssetDir(std::filesystem::path dir) {
    assetDirOverride() = std::move(dir);
}

std::filesystem::path ProductCatalog::assetDir() {
    // An empty path counts as not set.
    if (!assetDirOverride().empty()) return assetDirOverride();
    // This file lives in src/store of the source tree; the assets sit beside src.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

const ProductCatalog::Products& ProductCatalog::standard() {
    // The failure result is kept too: later calls neither retry the file nor log again.
    static const Products products = [] {
        std::filesystem::path file = assetDir() / "products.json";
        std::string error;
        if (auto p = loadFile(file, &error)) return *p;
        log::error("product catalogue " + file.string() + ": " + error);
        return Products{};
    }();
    return products;
}

}  // namespace sg
