/*
 * Rotates its object by a frame-time step and counts completed turns.
 */
#include "game/demo/Spinner.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace demo {

void Spinner::Update() {
    const float step = degreesPerSecond * eng::Time::deltaTime();
    transform().Rotate(axis * step, eng::Space::Self);
    angle_ += step;
    // One long frame may cover several turns: 800 degrees counts two and leaves 80.
    while (angle_ >= 360) {
        angle_ -= 360;
        ++turns;
    }
}

LL_REFLECT_NAMED(Spinner, "Spinner") {
    r.Base<eng::Component>();
    r.Field("axis", &Spinner::axis);
    r.Field("degreesPerSecond", &Spinner::degreesPerSecond);
    r.Field("turns", &Spinner::turns);
}

}  // namespace demo
