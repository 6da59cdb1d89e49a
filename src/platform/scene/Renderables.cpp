/*
 * Registers the data members of the mesh, light, outline and text components by name in their
 * class descriptions.
 */
#include "platform/scene/Renderables.h"

namespace sg {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& b) {
    // shape, like Light's type below, is an int32_t member holding an enum's value, so the
    // description sees a plain number.
    b.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission);
}

void Light::describe(ClassBuilder<Light>& b) {
    b.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

void Outline::describe(ClassBuilder<Outline>& b) {
    b.field("OutlineWidth", &Outline::OutlineWidth).field("OutlineColor", &Outline::OutlineColor);
}

void WorldText::describe(ClassBuilder<WorldText>& b) {
    b.field("text", &WorldText::text)
        .field("color", &WorldText::color)
        .field("height", &WorldText::height);
}

}  // namespace sg
