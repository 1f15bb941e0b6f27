/*
 * Defines the shared journal and registers two test components and their members by name with the
 * reflection system.
 */
#include "tests/core/TestComponents.h"

#include "engine/core/Reflect.h"

namespace coretest {

std::vector<std::string>& Journal() {
    // Built on the first call and kept for the whole process, so entries outlive a test until
    // cleared.
    static std::vector<std::string> j;
    return j;
}

LL_REFLECT_NAMED(Recorder, "Recorder") {
    r.Base<eng::Component>();
    r.Field("label", &Recorder::label);
    r.Method("Ping", &Recorder::Ping);
    r.Method("Count", &Recorder::Count);
    r.Method("Scale", &Recorder::Scale);
}

LL_REFLECT_NAMED(Linker, "Linker") {
    r.Base<eng::Component>();
    r.Field("other", &Linker::other);
    r.Field("recorder", &Linker::recorder);
    r.Field("target", &Linker::target);
    r.Field("list", &Linker::list);
    r.Field("weight", &Linker::weight);
}

}  // namespace coretest
