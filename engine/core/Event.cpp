/*
 * Runs the calls and listeners of an event, and reads, writes and copies the calls as data. A call
 * holds a target handle, a method name and an argument; Read checks all three against the target's
 * class when content loads, and Invoke later hands them to CallMethod, which looks the method up
 * again by name. Listeners are code callbacks known by id and take no part in reading, writing or
 * copying. Reading relies on cx.Fail not returning, since the lines after it use what was just
 * checked.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

// The id stored with the listener is the one returned; the counter then moves on, so removing a
// listener does not free its id for the next.
int Event::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

// An id that is not in the list removes nothing.
void Event::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Event::Invoke() const {
    for (const auto& call : calls) {
        Live* target = call.target.get();
        if (!target) continue;  // a target that no longer exists is skipped
        // A missing method is only logged, and the remaining calls and listeners still run.
        if (!CallMethod(target, call.method, call.arg))
            Log::Warning("Event: no method \"" + call.method + "\" on its target");
    }
    // Taken after the calls have run, so a listener added by a call runs in this pass. One added
    // by a listener waits for the next Invoke, and one removed by a listener still runs this time.
    auto copy = listeners_;  // a listener may remove listeners
    for (const auto& [id, fn] : copy) fn();
}

// False means that no such method was found; it says nothing of how the method itself went.
bool CallMethod(Live* target, const std::string& method, const MethodArg& arg) {
    if (auto* o = dynamic_cast<Object*>(target)) {
        if (method != "SetActive") return false;
        // Anything but a bool counts as false: an int 1 or no argument at all deactivates the
        // object.
        o->SetActive(std::holds_alternative<bool>(arg) && std::get<bool>(arg));
        return true;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c) return false;
    const ClassInfo* info = c->GetClass();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) return false;
    // The argument is not compared with m->arg here; for calls from content, Read has already
    // matched the two.
    m->call(info->fromComponent(c), arg);
    return true;
}

// ---- references in content ------------------------------------------------------------------------

json WriteReference(const Live* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const Object*>(target)) return o->Path();
    if (auto* c = dynamic_cast<const Component*>(target)) {
        // A component "Lock" on an object whose path is "Door" gives "Door#Lock"; two of the same
        // class on one object give the same text.
        const ClassInfo* info = c->GetClass();
        return c->object().Path() + "#" + (info ? info->name : std::string("Component"));
    }
    return nullptr;
}

Live* ReadReference(const json& j, ReadContext& cx, const std::string& expected) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer()) cx.Fail(expected);
    if (!cx.resolve) cx.Fail("no references here (settings assets cannot point at scene objects)");
    Live* target = cx.resolve(j["ref"].get<int64_t>());
    if (!target)
        cx.Fail("a reference to an id defined in this file (no object or component has id " +
                std::to_string(j["ref"].get<int64_t>()) + ")");
    return target;
}

namespace {
json WriteArg(const MethodArg& a) {
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, Handle<Live>>)
                return WriteReference(v.get());
            else
                return v;
        },
        a);
}
}  // namespace

void Serializer<Event>::Read(const json& j, Event& e, ReadContext& cx) {
    if (!j.is_array())
        cx.Fail("an event: a list of calls [{\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}]");
    e.calls.clear();
    const std::string place = cx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        // Errors name the failing call: the third one under "onClick" is reported at "onClick[2]".
        cx.place = place + "[" + std::to_string(i) + "]";
        const json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string())
            cx.Fail("a call {\"target\": {\"ref\": id}, \"method\": name, \"arg\": value}");
        EventCall call;
        // Resolved before the argument is looked at, because the target's class decides which kind
        // of argument is allowed.
        Live* target = ReadReference(c["target"], cx, "a target {\"ref\": id}");
        call.method = c["method"].get<std::string>();
        ArgKind kind = ArgKind::None;
        if (dynamic_cast<Object*>(target)) {
            if (call.method != "SetActive") cx.Fail("the method \"SetActive\" (an object target has no other)");
            kind = ArgKind::Bool;
        } else {
            auto* comp = dynamic_cast<Component*>(target);
            const ClassInfo* info = comp ? comp->GetClass() : nullptr;
            const MethodInfo* m = info ? info->FindMethod(call.method) : nullptr;
            if (!m) {
                std::string names;
                if (info)
                    for (const auto& mm : info->Methods()) names += (names.empty() ? "" : ", ") + mm.name;
                cx.Fail("a method of the target" + (names.empty() ? std::string() : " (one of: " + names + ")"));
            }
            kind = m->arg;
        }
        // A missing "arg" becomes null, which passes for None and Ref but fails for Int, Bool and
        // String.
        const json arg = c.value("arg", json());
        switch (kind) {
            case ArgKind::None:
                break;
            case ArgKind::Int:
                if (!arg.is_number_integer()) cx.Fail("a whole-number \"arg\"");
                call.arg = arg.get<int>();
                break;
            case ArgKind::Float:
                call.arg = detail::NumberAs<float>(arg, cx, "a number \"arg\"");
                break;
            case ArgKind::Bool:
                if (!arg.is_boolean()) cx.Fail("true or false as \"arg\"");
                call.arg = arg.get<bool>();
                break;
            case ArgKind::String:
                if (!arg.is_string()) cx.Fail("a text \"arg\"");
                call.arg = arg.get<std::string>();
                break;
            case ArgKind::Ref:
                call.arg = Handle<Live>(arg.is_null() ? nullptr : ReadReference(arg, cx, "a reference \"arg\""));
                break;
        }
        call.target = Handle<Live>(target);
        e.calls.push_back(std::move(call));
    }
    cx.place = place;
}

json Serializer<Event>::Write(const Event& e, const WriteContext&) {
    json out = json::array();
    for (const auto& c : e.calls)
        out.push_back({{"target", WriteReference(c.target.get())}, {"method", c.method}, {"arg", WriteArg(c.arg)}});
    return out;
}

void Serializer<Event>::Copy(const Event& src, Event& dst, const CopyContext& cx) {
    dst.calls = src.calls;
    for (auto& c : dst.calls) {
        // Both the target and a reference argument go through Map; the handles copied above still
        // point at the source's objects.
        c.target = Handle<Live>(cx.Map(c.target.get()));
        if (auto* h = std::get_if<Handle<Live>>(&c.arg)) *h = Handle<Live>(cx.Map(h->get()));
    }
}

}  // namespace eng
