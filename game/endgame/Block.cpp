/*
 * Strikes count a number down here: Init sets it and clears broken, OnHit subtracts and shows the
 * damage, and the strike that reaches zero hands over to Break, which pays through ValueManager
 * and starts the shrink.
 */
#include "game/endgame/Block.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/common/DamageIndicator.h"
#include "game/common/ScaleAnimation.h"
#include "game/values/ValueManager.h"
#include "game/common/SoundManager.h"

void Block::Init(int v) {
    value = baseValue = v;
    broken = false;
    UpdateText();
}

void Block::UpdateText() {
    if (eng::Text* t = textMesh.get()) t->SetText(std::to_string(value));
}

void Block::OnHit(float damage) {
    if (broken) return;
    const int d = int(damage);  // towards zero
    SoundManager::Play(SoundManager::SoundEffect::HitStone);
    // A strike of 1.9 takes 1 off, and one of 0.5 shows 0 and takes nothing.
    value -= d;
    if (DamageIndicator* indicator = DamageIndicator::scr())
        indicator->Show(transform().position() + eng::Vec3{0, 0.5f, 0}, std::to_string(d),
                        DamageIndicator::ColorType::White);
    UpdateText();  // may show a negative number for this frame's strike
    if (value <= 0) {
        value = 0;
        Break();
    } else if (ScaleAnimation* a = popUp.get()) {
        a->Run();
    }
}

void Block::OnHit(float, eng::Vec3) {}

void Block::Break() {
    broken = true;
    SoundManager::Play(SoundManager::SoundEffect::BlockBreak);
    // The payout uses baseValue because value is already 0 here: a block of 5 finished by a strike
    // of 8 pays 5.
    if (ValueManager* values = ValueManager::Instance())
        values->UpdateValue(Value::Type::Money, float(baseValue), transform().position(), true, 0);
    if (ScaleAnimation* a = scaleDown.get()) a->Run();
}

LL_REFLECT_NAMED(EndGameItem, "EndGameItem") { r.Base<eng::Component>(); }

LL_REFLECT_NAMED(Block, "Block") {
    r.Base<EndGameItem>();
    r.Field("value", &Block::value);
    r.Field("baseValue", &Block::baseValue);
    r.Field("textMesh", &Block::textMesh);
    r.Field("popUp", &Block::popUp);
    r.Field("scaleDown", &Block::scaleDown);
    r.Field("broken", &Block::broken);
}
