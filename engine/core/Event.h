#pragma once
// Editor-bound events: a serialized list of (target, method name, argument) calls resolved through
// reflection, plus listeners added by code at run time (not serialized, not copied).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"

namespace eng {

struct EventCall {
    Handle<Live> target;  // an object or a component
    std::string method;
    MethodArg arg;
};

class Event {
public:
    std::vector<EventCall> calls;
    void Invoke() const;
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    Event() = default;
    Event(const Event& o) : calls(o.calls) {}
    Event& operator=(const Event& o) {
        calls = o.calls;
        return *this;
    }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

// Calls a reflected method of an object (SetActive) or component by name; false if there is none.
bool CallMethod(Live* target, const std::string& method, const MethodArg& arg);

}  // namespace eng
