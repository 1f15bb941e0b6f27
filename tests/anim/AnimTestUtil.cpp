/*
 * Registers the recorder's methods under the names that clip events use to call them.
 */
#include "tests/anim/AnimTestUtil.h"

#include "engine/core/Reflect.h"

LL_REFLECT_NAMED(animtest::EventRecorder, "EventRecorder") {
    r.Base<eng::Component>();
    r.Method("Release", &animtest::EventRecorder::Release);
    r.Method("Reload", &animtest::EventRecorder::Reload);
    r.Method("Note", &animtest::EventRecorder::Note);
}
