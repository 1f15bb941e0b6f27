/*
 * Awake adds a handler to five of BA's static callback lists, and each handler invokes the event
 * of the same name on this component.
 */
#include "game/frame/ActionsScript.h"

#include "engine/core/Reflect.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void ActionsScript::Awake() {
    // The hub's lists are emptied on every reload, so the handlers die with this scene.
    eng::Handle<ActionsScript> self(this);
    // Takes a pointer to a member event and returns a handler that looks the component up through
    // the handle at each call, so a handler that outlives the component does nothing.
    auto relay = [self](eng::Event ActionsScript::*event) {
        return [self, event] {
            if (ActionsScript* s = self.get()) (s->*event).Invoke();
        };
    };
    BA::onStart.Add(relay(&ActionsScript::onStart));
    BA::onPlay.Add(relay(&ActionsScript::onPlay));
    BA::onEnd.Add(relay(&ActionsScript::onEnd));
    BA::onWin.Add(relay(&ActionsScript::onWin));
    BA::onLose.Add(relay(&ActionsScript::onLose));
}

}  // namespace BaseAssets

using BaseAssets::ActionsScript;
LL_REFLECT_NAMED(ActionsScript, "ActionsScript") {
    r.Base<eng::Component>();
    r.Field("onStart", &ActionsScript::onStart);
    r.Field("onPlay", &ActionsScript::onPlay);
    r.Field("onEnd", &ActionsScript::onEnd);
    r.Field("onWin", &ActionsScript::onWin);
    r.Field("onLose", &ActionsScript::onLose);
}
