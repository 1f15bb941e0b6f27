// The flying earning of the value store: icons fly to the counter, the last one adds the amount.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/values/UIMoveManager.h"
#include "game/values/ValueManager.h"
#include "game/common/SoundManager.h"

void ValueManager::UpdateValue(Value::Type valueType, float value, eng::Vec3 position, bool convertToScreen,
                               int visualCount) {
    Value* v = GetValue(valueType);
    if (!v) {
        eng::Log::Warning("ValueManager has no value of this kind");
        return;
    }
    if (convertToScreen) {
        if (eng::Camera* camera = eng::Camera::main()) position = camera->WorldToScreenPoint(position);
    }
    const eng::Vec3 end = v->target ? v->target->position() : position;
    UIMoveManager* icons = UIMoveManager::Instance();
    eng::Handle<ValueManager> self(this);
    Value::Type kind = valueType;
    auto arrive = [self, kind, value] {
        SoundManager::Play(kind == Value::Type::Money ? SoundManager::SoundEffect::Coin : SoundManager::SoundEffect::Material);
        if (ValueManager* m = self.get())
            if (Value* target = m->GetValue(kind)) m->UpdateValue(*target, value);
    };
    if (icons) {
        for (int i = 0; i < visualCount - 1; ++i) icons->StartMove(position, end, MoveDuration, 0, v->icon, nullptr);
        icons->StartMove(position, end, MoveDuration, 0, v->icon, arrive);
    } else {
        arrive();  // no icons in this scene: the amount arrives at once
    }
    OnUpdated.Invoke();
}
