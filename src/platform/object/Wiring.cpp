/*
 * Walks a scene's objects depth first, collects the required references that read as null, and in
 * builds without NDEBUG logs them and aborts if there are any.
 */
#include "platform/object/Wiring.h"

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace sg {

namespace {

std::string pathOf(const GameObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

void check(const GameObject& o, std::vector<std::string>& out) {
    for (const auto& c : o.components()) {
        const ClassInfo& info = c->classInfo();
        for (const FieldDesc& f : info.fields) {
            if (!f.required) continue;
            void* at = f.address(*c);
            const std::string where = pathOf(o) + ": " + info.name + "." + f.name;
            if (f.type->kind == FieldKind::Ref) {
                // A reference whose target has been destroyed counts as empty too, since isNull
                // looks the target up in the registry.
                if (static_cast<const RefBase*>(at)->isNull()) out.push_back(where);
                continue;
            }
            // A required field that is not a Ref is taken for a list whose elements are
            // references; the cast below depends on it.
            const size_t n = f.type->size(at);
            if (n == 0) out.push_back(where + "[]");
            for (size_t i = 0; i < n; ++i)
                if (static_cast<const RefBase*>(f.type->at(at, i))->isNull())
                    out.push_back(where + "[" + std::to_string(i) + "]");
        }
    }
    for (const auto& child : o.children()) check(*child, out);
}

}  // namespace

std::vector<std::string> unwiredReferences(const Scene& scene) {
    std::vector<std::string> out;
    for (const auto& root : scene.roots()) check(*root, out);
    return out;
}

void assertWired([[maybe_unused]] const Scene& scene) {
#ifndef NDEBUG
    const std::vector<std::string> missing = unwiredReferences(scene);
    if (missing.empty()) return;
    // Logs the whole list before aborting, so one run shows each missing reference.
    for (const std::string& m : missing)
        log::error("scene '" + scene.name() + "' built without its reference " + m);
    std::abort();
#endif
}

}  // namespace sg
