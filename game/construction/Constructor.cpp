/*
 * Builds a site piece by piece while the player presses, and brings back the pieces placed in an
 * earlier session. Saved counts arrive through RestoreState; StartUp then gathers the floors, sets
 * the requirements, shows the saved pieces and finally lets Update accept presses, which start the
 * Construct routine. Two maps per kind drive the placing: _placedResourceCount is the running
 * total, and _earlierFloorGaper is how many of those lie in floors already filled. Their
 * difference is the index of the next piece in the current floor's list.
 */
#include "game/construction/Constructor.h"

#include <algorithm>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/construction/ConstructResource.h"
#include "game/construction/ConstructionDataHolder.h"
#include "game/construction/Floor.h"
#include "game/construction/HolePoint.h"
#include "game/construction/MapField.h"
#include "game/construction/Painting.h"
#include "game/construction/ResourceManager.h"
#include "game/common/SoundManager.h"

using Pellwick::ResourceType;

BaseAssets::CallbackList<> Constructor::OnFinal;

namespace {
// Queue returns a reference, so the empty case needs a vector that outlives the call. Loops over
// the kinds then simply do nothing.
const std::vector<ResourceType> kNoKinds;
}  // namespace

Constructor* Constructor::Instance() { return eng::StaticInstance<Constructor>::Get(); }

const std::vector<ResourceType>& Constructor::Queue() const {
    return _resourceQueue ? _resourceQueue->ResourceTypes() : kNoKinds;
}

// Floors in build order with the roof last; handles whose floor is gone are skipped.
std::vector<Floor*> Constructor::AllFloors() const {
    std::vector<Floor*> all;
    for (const auto& f : _floorResourceDicts)
        if (Floor* floor = f.get()) all.push_back(floor);
    if (Floor* roof = _roofFloor.get()) all.push_back(roof);
    return all;
}

// Counts list entries, including any whose piece is gone, because the result bounds indexes into
// those lists.
std::int32_t Constructor::PiecesOf(ResourceType type) const {
    std::int32_t n = 0;
    for (const Floor* floor : AllFloors())
        if (const auto* list = floor->ResourceDict().Find(type)) n += std::int32_t(list->size());
    return n;
}

// Find is used so that asking about an unknown kind gives 0 without adding it to the map.
std::int32_t Constructor::PlacedOf(ResourceType type) const {
    const std::int32_t* n = _placedResourceCount.Find(type);
    return n ? *n : 0;
}

void Constructor::Awake() {
    eng::StaticInstance<Constructor>::Set(this);
    // A save may be restored before Awake runs. Resetting then would wipe the loaded counts.
    if (!_isItLoaded) RestoreState(std::monostate{});
}

void Constructor::OnDestroy() { eng::StaticInstance<Constructor>::Clear(this); }

void Constructor::Start() {
    SoundManager::PlayMusic(SoundManager::SoundEffect::MusicHouse);
    StartRoutine(StartUp());
}

eng::Routine Constructor::StartUp() {
    eng::StaticInstance<Constructor>::Set(this);
    _floorResourceDicts.clear();
    // The roof is kept out of this list because AllFloors appends it; otherwise its pieces would
    // be counted twice.
    for (Floor* floor : object().GetComponentsInChildren<Floor>())
        if (floor != _roofFloor.get()) _floorResourceDicts.emplace_back(floor);
    // These are plain pointers held across the one-frame wait, so the floors must stay alive
    // through it.
    const std::vector<Floor*> all = AllFloors();
    co_await eng::NextFrame{};
    if (ConstructionDataHolder* holder = ConstructionDataHolder::Instance())
        holder->InitRequiredResources(all);
    else
        eng::Log::Error("Constructor: no ConstructionDataHolder in the scene");
    // Needs the floor list built above, since the counts are clamped to the pieces found there.
    RestoreLoadedConstruction();
    for (const Floor* floor : all)
        for (const auto& [kind, list] : floor->ResourceDict()) _totalResourceCount += std::int32_t(list.size());
    _isItRestored = true;
    co_await eng::WaitSeconds{1.5f};
    if (_resourcePrice) _resourcePrice->GetPrices();
    Pellwick::ResourceManager::ResourceDict();
    // Until this is set Update ignores the pointer, so presses during the restore and the 1.5
    // second wait start nothing.
    _canWeStartBuilding = true;
}

void Constructor::Update() {
    if (!_canWeStartBuilding || _isItFinalized) return;
    // A pointer already held down when building opens counts as the first press. After that only a
    // fresh press does.
    const bool pressed = eng::Input::GetPointerDown() || (eng::Input::GetPointer() && !_areWeStartBuilding);
    if (!pressed) return;
    _areWeStartBuilding = true;
    // The previous routine is stopped first so that two never place pieces from the same counts at
    // once.
    if (_constructCoroutine) StopRoutine(_constructCoroutine);
    _constructCoroutine = StartRoutine(Construct());
}

void Constructor::RestoreLoadedConstruction() {
    // Counts from a file are trusted only as far as the building goes: never below 0, never above
    // the pieces of the kind, so that indexes into the floors' lists stay inside them.
    for (const auto& [kind, count] : _placedResourceCount)
        _placedResourceCount[kind] = std::clamp(count, 0, PiecesOf(kind));
    // toShow is a working copy that runs down as pieces appear, while shown runs up.
    // _placedResourceCount itself must keep the full total for PlaceNext and for saving.
    Counts toShow = _placedResourceCount;
    Counts shown;
    for (const auto& [kind, _] : _placedResourceCount) shown[kind] = 0;
    // Shows as many pieces of one list as the saved count still covers. With 7 bricks saved and
    // floors of 5 and 4, the first shows 5 and sets the offset to 5; the second shows 2 and leaves
    // it there. PlaceNext then takes index 7 - 5 = 2, the third piece of the second floor.
    auto show = [&](const Floor::Pieces& list, ResourceType kind, bool roof) {
        const int n = std::min(int(list.size()), int(toShow[kind]));
        for (int e = 0; e < n; ++e) {
            if (ConstructResource* piece = list[size_t(e)].get()) {
                if (roof && kind == ResourceType::Metal) piece->object().SetActive(true);
                piece->PlayAnimation();
            }
            --toShow[kind];
            ++shown[kind];
            ++_startResourceCount;
        }
        // Only a list shown to its end moves the offset; a partly filled one must keep it, or the
        // next index would start again at 0.
        if (n == int(list.size())) _earlierFloorGaper[kind] = shown[kind];
    };
    Floor* roof = _roofFloor.get();
    for (size_t i = 0; i < _floorResourceDicts.size(); ++i) {
        if (Floor* floor = _floorResourceDicts[i].get())
            for (ResourceType kind : Queue())
                if (const auto* list = floor->ResourceDict().Find(kind)) show(*list, kind, false);
        // The roof takes its share right after the floor at _roofIndex, before any higher floor,
        // so saved counts are used up in that order.
        if (roof && int(i) == _roofIndex)
            for (ResourceType kind : Queue())
                if (const auto* list = roof->ResourceDict().Find(kind)) show(*list, kind, true);
    }
}

// Places the next piece of a kind from the given list, which must belong to the floor that
// _earlierFloorGaper currently points at. The resource is spent first, whether or not a piece is
// found.
void Constructor::PlaceNext(ResourceType type, const Floor::Pieces& list, bool roof) {
    RemoveResource(type, 1);
    const int index = _placedResourceCount[type] - _earlierFloorGaper[type];
    ConstructResource* piece = index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
    if (piece) {
        if (roof && type == ResourceType::Metal) piece->object().SetActive(true);
        PlaceResource(*piece);
    } else {
        eng::Log::Error("Constructor: no piece at index " + std::to_string(index) + " of " +
                        Pellwick::ResourceTypeName(type));
    }
    // Both counts rise even when the piece was missing, so the next call moves on to the following
    // index instead of failing on the same one.
    ++_currentResourceCount;
    ++_placedResourceCount[type];
}

void Constructor::PlaceResource(ConstructResource& piece) {
    SoundManager::Play(piece.ResourceType() == ResourceType::Paint ? SoundManager::SoundEffect::SitePaint : SoundManager::SoundEffect::SitePiece);
    piece.ActivateRenderers();
    eng::Transform& target = piece.JumpTarget();
    // The final pose is read before anything moves, because for most kinds the target itself is
    // what flies and is about to be put at the start.
    const eng::Vec3 end = target.position();
    const eng::Vec3 endTurn = target.eulerAngles();
    eng::Vec3 endScale = target.localScale();
    eng::Vec3 startScale = endScale * 0.3f;
    eng::Transform* hole = HolePoint::Current();
    // Without a hole point the piece jumps on the spot.
    const eng::Vec3 start = hole ? hole->position() : end;
    eng::Transform* flying = &target;
    // Metal moves the whole piece to the target's pose, not just the jump target.
    if (piece.ResourceType() == ResourceType::Metal) {
        flying = &piece.transform();
    } else if (piece.ResourceType() == ResourceType::Paint) {
        PaintPool* pool = PaintPool::instance();
        eng::Object* blob = pool ? pool->GetPaint(0.5f) : nullptr;
        // Paint flies as a pooled blob while the target stays put. If no blob can be had, nothing
        // flies, but the piece's animation still follows.
        flying = blob ? &blob->transform() : nullptr;
        startScale = {0.2f, 0.2f, 0.2f};
        endScale = {0.4f, 0.4f, 0.4f};
    }
    if (flying) {
        flying->SetPosition(start);
        flying->SetRotation(eng::Quat{});
        flying->SetLocalScale(startScale);
        // Activated only after it has been posed, so it does not show up at its old place first.
        flying->object().SetActive(true);
        eng::DoJump(*flying, end, 1, 1, _jumpTime);
        eng::DoRotate(*flying, endTurn, _jumpTime);
        eng::DoScale(*flying, endScale, _jumpTime);
    }
    StartRoutine(AnimateLater(eng::Handle<ConstructResource>(&piece)));
}

// Waits as long as the tweens take, so the animation plays on landing. The handle covers a piece
// destroyed during the wait.
eng::Routine Constructor::AnimateLater(eng::Handle<ConstructResource> piece) {
    co_await eng::WaitSeconds{_jumpTime};
    if (ConstructResource* p = piece.get()) p->PlayAnimation();
}

void Constructor::RemoveResource(ResourceType type, int count) {
    Pellwick::ResourceManager::RemoveResource(Pellwick::ResourceValue(type, float(count)));
}

void Constructor::Debuger(const std::string& text) const {
    if (_isItDebugMode) eng::Log::Error(text);
}

// Zeroing the counts is not enough: _isItLoaded or _areWeStartBuilding may still be set, and the
// next capture would save the zeros. The flag makes it save nothing. Pieces already shown are not
// hidden.
void Constructor::ResetData() {
    RestoreState(std::monostate{});
    _shouldWeDeleteSave = true;
}

Ardenvale::Saving::ComponentState Constructor::CaptureState() {
    auto flag = [](bool b) { return b ? "True" : "False"; };
    Debuger(std::string(flag(_shouldWeDeleteSave)) + " / " + flag(_isItLoaded) + " / " + flag(_areWeStartBuilding));
    // An empty state means there is nothing to save. A site that was neither loaded nor started
    // this session gives one too.
    if (_shouldWeDeleteSave || !(_isItLoaded || _areWeStartBuilding)) return std::monostate{};
    for (const auto& [kind, count] : _placedResourceCount)
        Debuger(std::string("[") + Pellwick::ResourceTypeName(kind) + ", " + std::to_string(count) + "] / " +
                std::to_string(count));
    return SaveData{_placedResourceCount};
}

// Always starts from zero for each queued kind, so an empty or mistyped state leaves a fresh site.
// Counts are not capped from above here, since the floors may not be gathered yet;
// RestoreLoadedConstruction does that.
void Constructor::RestoreState(const Ardenvale::Saving::ComponentState& state) {
    _placedResourceCount.Clear();
    _earlierFloorGaper.Clear();
    // A kind listed twice in the queue counts once.
    for (ResourceType kind : Queue()) {
        _placedResourceCount.Add(kind, 0);
        _earlierFloorGaper.Add(kind, 0);
    }
    if (std::holds_alternative<std::monostate>(state)) return;
    const auto* saved = std::get_if<SaveData>(&state);
    if (!saved) {
        eng::Log::Error("Constructor: the saved state is not a Constructor+SaveData; ignored");
        return;
    }
    // Set before the map is checked, so a save without counts still counts as loaded and Awake
    // does not reset it.
    _isItLoaded = true;
    if (!saved->PlacedResourceCount) return;
    // Kinds of the queue missing from the file stay at 0; kinds outside the queue are kept so that a
    // later save does not lose them. Negative counts become 0.
    for (const auto& [kind, count] : *saved->PlacedResourceCount) _placedResourceCount[kind] = std::max(count, 0);
}

LL_REFLECT_NAMED(Constructor, "Constructor") {
    r.Base<eng::Component>();
    r.Field("_isItDebugMode", &Constructor::_isItDebugMode);
    r.Field("_roofFloor", &Constructor::_roofFloor);
    r.Field("_roofIndex", &Constructor::_roofIndex);
    r.Field("_resourceQueue", &Constructor::_resourceQueue);
    r.Field("_resourcePrice", &Constructor::_resourcePrice);
    r.Field("_camDelay", &Constructor::_camDelay);
    r.Field("_isThereAnyBrick", &Constructor::_isThereAnyBrick);
    r.Field("_population", &Constructor::_population);
    r.Field("_floorResourceDicts", &Constructor::_floorResourceDicts);
    r.Field("_placedResourceCount", &Constructor::_placedResourceCount);
    r.Field("_earlierFloorGaper", &Constructor::_earlierFloorGaper);
    r.Field("_waitMultiplier", &Constructor::_waitMultiplier);
    r.Field("_totalResourceCount", &Constructor::_totalResourceCount);
    r.Field("_startResourceCount", &Constructor::_startResourceCount);
    r.Field("_currentResourceCount", &Constructor::_currentResourceCount);
    r.Field("_canWeStartBuilding", &Constructor::_canWeStartBuilding);
    r.Field("_areWeStartBuilding", &Constructor::_areWeStartBuilding);
    r.Field("_isItFinalized", &Constructor::_isItFinalized);
    r.Field("_constructCoroutine", &Constructor::_constructCoroutine);
    r.Field("_shouldWeDeleteSave", &Constructor::_shouldWeDeleteSave);
    r.Field("_isItLoaded", &Constructor::_isItLoaded);
    r.Field("_isItRestored", &Constructor::_isItRestored);
    // The one method registered here, which lets it be found by name.
    r.Method("ResetData", &Constructor::ResetData);
}
