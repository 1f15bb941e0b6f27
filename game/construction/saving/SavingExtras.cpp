// A start-up check of the routines the saving system relies on: "a", a frame later "b".
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

class Test : public eng::Component {
public:
    void Start() override { StartRoutine(Check()); }

private:
    eng::Routine Check() {
        eng::Log::Info("a");
        co_await eng::NextFrame{};
        eng::Log::Info("b");
    }
};

LL_REFLECT_NAMED(Test, "Test") { r.Base<eng::Component>(); }
