/*
 * Ties each child to a Piece by its place in the child list: onEnable fills m_pieces in that order
 * and update walks the children in the same order. Reordering the children between the two would
 * give a child another's velocity and size. m_age is the one clock for all pieces, reset by
 * onEnable and advanced by update.
 */
#include "frontend/SimpleParticles.h"

#include <algorithm>

#include "platform/object/World.h"
#include "platform/sys/Random.h"

namespace sg {

void SimpleParticles::describe(ClassBuilder<SimpleParticles>& b) {
    b.field("speed", &SimpleParticles::speed)
        .field("lifetime", &SimpleParticles::lifetime)
        .field("gravity", &SimpleParticles::gravity);
}

void SimpleParticles::onEnable() {
    GameObject* o = gameObject();
    if (!o) return;
    Random& rnd = Random::global();
    m_age = 0.0f;
    std::vector<Piece> old = std::move(m_pieces);
    m_pieces.clear();
    size_t i = 0;
    for (const auto& child : o->children()) {
        Vec3 dir{rnd.range(-1.0f, 1.0f), rnd.range(0.6f, 1.4f), rnd.range(-1.0f, 1.0f)};
        Vec3 axis{rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(0.1f, 1.0f)};
        // A piece keeps the size the scene gave it, whatever it shrank to last time.
        float size = i < old.size() ? old[i].size : child->localScale().x;
        ++i;
        m_pieces.push_back(
            {dir.normalized() * (speed * rnd.range(0.6f, 1.0f)), axis.normalized(), size});
        child->setLocalPosition({0, 0, 0});
        child->setLocalScale({size, size, size * 0.3f});
    }
}

void SimpleParticles::update() {
    GameObject* o = gameObject();
    // The age is tested before it grows, so the frame that passes lifetime still runs and leaves
    // the scale at 0.
    if (!o || m_age > lifetime) return;
    float dt = Time::deltaTime();
    m_age += dt;
    // With a lifetime of 3, an age of 1.5 gives 0.5.
    float left = std::clamp(1.0f - m_age / lifetime, 0.0f, 1.0f);
    size_t i = 0;
    for (const auto& child : o->children()) {
        if (i >= m_pieces.size()) break;
        Piece& p = m_pieces[i++];
        p.velocity.y -= gravity * dt;
        child->setLocalPosition(child->localPosition() + p.velocity * dt);
        child->rotateLocal(p.spinAxis, 360.0f * dt);
        float s = p.size * left;
        child->setLocalScale({s, s, s * 0.3f});
    }
}

}  // namespace sg
