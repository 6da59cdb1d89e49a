/*
 * Animates the amount of a sale from one place on the screen to another beside a fading glow. sale
 * forwards to the instance set in awake, and show restarts the clock, m_age, which update advances
 * by each frame's time. place derives position and both fades from that clock, so a sale during a
 * running animation starts it over with the new amount.
 */
#include "core/SaleFeedback.h"

#include <algorithm>

#include "core/Formats.h"
#include "core/RefOps.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Widgets.h"

namespace sg {

Ref<SaleFeedback> SaleFeedback::instance;

namespace {
Vec2 mix(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
void showGlow(const Ref<Image>& glow, bool on) {
    if (Image* g = glow.get())
        if (GameObject* o = g->gameObject()) o->setActive(on);
}
}  // namespace

void SaleFeedback::describe(ClassBuilder<SaleFeedback>& b) {
    b.field("amount", &SaleFeedback::amount)
        .field("amountText", &SaleFeedback::amountText)
        .field("glow", &SaleFeedback::glow)
        .field("seconds", &SaleFeedback::seconds)
        .field("glowSeconds", &SaleFeedback::glowSeconds)
        .method("show", &SaleFeedback::show);
}

void SaleFeedback::awake() {
    instance = Ref<SaleFeedback>(this);
}

void SaleFeedback::sale(float value) {
    if (SaleFeedback* f = instance.get()) f->show(value);
}

void SaleFeedback::show(float value) {
    setText(amountText, "+ " + moneyText(value));
    m_age = 0.0f;
    m_running = true;
    setActive(amount, true);
    showGlow(glow, true);
    // Puts the label back at its start and restores the opacity an earlier run faded out, before
    // the next update.
    place(0.0f);
}

float SaleFeedback::progress() const {
    // The lower bound on seconds prevents a division by zero; when nothing runs, the result is 1,
    // the finished state.
    return m_running ? std::clamp(m_age / std::max(seconds, 1e-3f), 0.0f, 1.0f) : 1.0f;
}

void SaleFeedback::update() {
    if (!m_running) return;
    m_age += Time::deltaTime();
    place(progress());
    // The longer duration decides, as the glow may outlast the label, which place already hides at
    // t = 1.
    if (m_age >= std::max(seconds, glowSeconds)) {
        m_running = false;
        setActive(amount, false);
        showGlow(glow, false);
    }
}

void SaleFeedback::place(float t) {
    // Quick out of the counter, slowing as it reaches the chip; fading over its last third.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (GameObject* a = amount.get()) {
        if (t >= 1.0f) a->setActive(false);
        if (auto* rect = a->getComponent<UIRect>())
            rect->place(mix(fromAnchor, toAnchor, eased), mix(fromCenter, toCenter, eased), size);
    }
    // Fully opaque until t = 2/3; at t = 0.8 the alpha is 0.6.
    if (Text* text = amountText.get()) text->color.a = std::clamp((1.0f - t) * 3.0f, 0.0f, 1.0f);
    if (Image* g = glow.get()) {
        const float left = 1.0f - std::clamp(m_age / std::max(glowSeconds, 1e-3f), 0.0f, 1.0f);
        g->color.a = 0.85f * left;
    }
}

}  // namespace sg
