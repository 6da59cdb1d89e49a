#pragma once
// A burst of confetti: each enabling throws the object's children up and out from its centre;
// they fall under gravity, tumble and shrink away over `lifetime` seconds.

#include <vector>

#include "platform/object/Component.h"

namespace sg {

class SimpleParticles : public Behaviour<SimpleParticles> {
public:
    SG_COMPONENT(SimpleParticles);
    static void describe(ClassBuilder<SimpleParticles>& b);

    float speed = 4.5f;     ///< launch speed, units per second
    float lifetime = 3.0f;  ///< seconds until a piece has shrunk away
    float gravity = 6.0f;

    void onEnable() override;
    void update() override;

private:
    struct Piece {
        Vec3 velocity;
        Vec3 spinAxis;
        float size;
    };
    std::vector<Piece> m_pieces;
    float m_age = 0.0f;
};

}  // namespace sg
