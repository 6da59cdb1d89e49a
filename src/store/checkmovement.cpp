/*
 * Moves an object along an arc: enabling it reads both end positions once and starts a routine
 * that advances one step a frame, adding a height sampled from the keyed curve to the straight
 * line between them.
 */
#include "store/checkmovement.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace sg {

void checkmovement::describe(ClassBuilder<checkmovement>& b) {
    b.field("curve", &checkmovement::curve)
        .field("duration", &checkmovement::duration)
        .field("heigthy", &checkmovement::heigthy)
        .field("Endtarget", &checkmovement::Endtarget)
        .field("starttar", &checkmovement::starttar);
}

void checkmovement::onEnable() {
    GameObject* target = Endtarget.get();
    if (!target) return;  // nowhere to fly
    startRoutine(Curve(gameObject()->position(), target->position()));
}

float checkmovement::evaluate(float t) const {
    if (curve.empty()) return 0.0f;
    if (t <= curve.front().x) return curve.front().y;
    if (t >= curve.back().x) return curve.back().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const Vec2 a = curve[i - 1], b = curve[i];
        // Keys must ascend in x. Between (0, 0) and (0.5, 1), t = 0.25 gives 0.5.
        if (t <= b.x) {
            float span = b.x - a.x;
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return curve.back().y;
}

Routine checkmovement::Curve(Vec3 start, Vec3 target) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        // The last step can carry t past 1, so the position uses the clamped tc and doesn't
        // overshoot the target.
        float t = elapsed / duration;
        float h = heigthy * std::clamp(evaluate(t), 0.0f, 1.0f);
        float tc = std::clamp(t, 0.0f, 1.0f);
        gameObject()->setPosition(
            {start.x + (target.x - start.x) * tc, start.y + (target.y - start.y) * tc + h, 0.0f});
        co_await NextFrame{};
    }
}

}  // namespace sg
