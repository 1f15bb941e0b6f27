/*
 * Pays out a piece's worth when it is dropped and sends it to the band later. Drop prepares the
 * piece on first use, shows it, computes its amount, detaches it, credits the values and schedules
 * Locate, which passes the flight to the BandLocator. Init may also be called ahead of time to
 * keep the piece hidden until its drop.
 */
#include "game/sources/SourcePiece.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "game/sources/BandLocator.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceMath.h"
#include "game/values/ValueManager.h"

void SourcePiece::Init() {
    authoredLocateDelay = locateDelay;
    initialized = true;
    object().SetActive(false);
    bandLocator = GetComponent<BandLocator>();
}

void SourcePiece::Drop(Source*, float volume) {
    if (!initialized) Init();
    // Must follow Init, which deactivates the object.
    object().SetActive(true);
    // Rounded up, so a small slice still earns: volume 0.25 at 10 units per piece gives 3, not
    // 2.5.
    amount = std::ceil(sources::TreeAmount() * volume);
    sources::SetGarbageAmount(object(), amount);
    // Detached so the piece no longer moves or hides with its former parent.
    transform().SetParent(nullptr, true);
    Earn(amount);
    // A piece dropped again before its flight replaces that flight; what it earned stays earned.
    CancelInvoke("Locate");
    Invoke("Locate", locateDelay);
}

void SourcePiece::Earn(float worth) {
    ValueManager* values = ValueManager::Instance();
    if (!values) return;
    const eng::Vec3 at = transform().position();
    values->UpdateValue(Value::Type::Money, std::ceil(worth), at, true, 0);
    // Paid on top of the money, and skipped for a type number without a value kind.
    if (auto kind = sources::ValueOf(int(type))) values->UpdateValue(*kind, worth, at, true, 0);
}

void SourcePiece::Locate() {
    if (BandLocator* locator = bandLocator.get()) locator->Locate({});
}

LL_ENUM(SourcePiece::Types, "SourcePiece.Types", Tree, Stone, Glass, Metal, Brick)

LL_REFLECT_NAMED(SourcePiece, "SourcePiece") {
    r.Base<eng::Component>();
    r.Field("type", &SourcePiece::type);
    r.Field("locateDelay", &SourcePiece::locateDelay);
    r.Field("Amount", &SourcePiece::amount);
    r.Field("bandLocator", &SourcePiece::bandLocator);
    r.Method("Locate", &SourcePiece::Locate);
    r.Method("Init", &SourcePiece::Init);
}
