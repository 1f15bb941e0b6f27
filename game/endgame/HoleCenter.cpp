/*
 * Publishes one scene point from Awake until OnDestroy, so that HousePiece::Place can start a
 * piece's jump there.
 */
#include "game/endgame/HoleCenter.h"

#include "engine/core/Reflect.h"
#include "game/common/SingleInstance.h"

HoleCenter* HoleCenter::instance() { return SingleInstance<HoleCenter>::Get(); }

void HoleCenter::Awake() { SingleInstance<HoleCenter>::Set(this); }

void HoleCenter::OnDestroy() { SingleInstance<HoleCenter>::Clear(this); }

LL_REFLECT_NAMED(HoleCenter, "HoleCenter") { r.Base<eng::Component>(); }
