#include "game/endgame/HoleCenter.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"

HoleCenter* HoleCenter::instance() { return eng::StaticInstance<HoleCenter>::Get(); }

void HoleCenter::Awake() { eng::StaticInstance<HoleCenter>::Set(this); }

void HoleCenter::OnDestroy() { eng::StaticInstance<HoleCenter>::Clear(this); }

LL_REFLECT_NAMED(HoleCenter, "HoleCenter") { r.Base<eng::Component>(); }
