/*
 * Runs the building of the house, from restoring saved pieces to winning or losing the level.
 * Awake registers the house, then Start initialises each group, which initialises its pieces;
 * these register their needs with the house and their group, and pieces already in the save record
 * are placed free of charge. StartBuilding opens the building phase, and Update then places at
 * most one piece per frame while the pointer is held. Ordered building follows the groups, their
 * wait targets and a saved count per group, while free building takes a piece whose material is in
 * stock and saves a flag per piece. Both end in EndGame::CompleteHouse or GameManager::Lose.
 */
#include "game/endgame/House.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/endgame/EndGame.h"
#include "game/endgame/HoleCenter.h"
#include "game/endgame/HouseCamera.h"
#include "game/frame/BA.h"
#include "game/hammers/HammerDisplays.h"
#include "game/runner/GameManager.h"
#include "game/sources/SourceUIHandler.h"
#include "game/values/ValueManager.h"
#include "game/common/SoundManager.h"

using BaseAssets::BA;
using HouseSlot = eng::StaticInstance<House>;

namespace {
// Without a ValueManager every stock reads 0, so nothing is affordable.
float Current(Value::Type type) {
    const ValueManager* values = ValueManager::Instance();
    return values ? values->GetCurrent(type) : 0.0f;
}
void CheckSourceCounters() {
    if (SourceUIHandler* ui = SourceUIHandler::Instance()) ui->Check();
}
}  // namespace

// ---- House ----------------------------------------------------------------------------------------

House* House::Instance() { return HouseSlot::Get(); }

// With no GameManager the answer is false, which selects free building.
bool House::OrderedBuild() {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->orederedBuild;
}

void House::OnValidate() {
    // The end panels choose the next level scene from this list: an empty one, or one naming a
    // scene the build does not have, leaves the player on the panel with a button that does nothing.
    if (levelArray.empty())
        eng::FailContent(*this, "levelArray",
                         "the level scenes this house is built on (build indices from assets/build.json), not an "
                         "empty list");
    // The indices are build indices of the scenes level system; the template system (one level
    // scene) never reads them, and loaded without a build list (a tool, a test) they cannot be told.
    const bool scenesSystem =
        BA::Settings && BA::Settings->levelSystem == BaseAssets::SettingsData::LevelSystem::Scenes;
    const int sceneCount = eng::Engine::HasCurrent() ? int(eng::Engine::Current().buildList().size()) : 0;
    if (!scenesSystem || sceneCount == 0) return;
    for (size_t i = 0; i < levelArray.size(); ++i)
        if (levelArray[i] < 1 || levelArray[i] >= sceneCount)
            eng::FailContent(*this, "levelArray[" + std::to_string(i) + "]",
                             sceneCount < 2 ? "a level scene, but assets/build.json lists none"
                                            : "a level scene index from 1 to " + std::to_string(sceneCount - 1) +
                                                  " (the level scenes of assets/build.json), not " +
                                                  std::to_string(levelArray[i]));
}

void House::Awake() {
    HouseSlot::Set(this);
    // The callback holds a handle instead of this, because it can be called after the house is
    // gone; it then reports a need of 1 for any material.
    eng::Handle<House> self(this);
    // The run's material counters show only what this house still needs.
    SourceUIHandler::SetNeeds([self](int material) {
        const House* h = self.get();
        if (!h) return 1;
        return h->TotalNeeds().Count(HousePiece::ValueTypeOf(SourcePiece::Types(material)));
    });
}

void House::OnDestroy() {
    // The callback is withdrawn only while this house is still the registered one, so a newer
    // house keeps its own. The test has to come before Clear, after which Instance() would no
    // longer return this house.
    if (Instance() == this) SourceUIHandler::SetNeeds({});
    HouseSlot::Clear(this);
}

void House::Start() {
    pieceParents.clear();
    for (HousePieceParent* group : object().GetComponentsInChildren<HousePieceParent>())
        pieceParents.emplace_back(group);
    totalPieceCount = 0;
    // A group's position in this list is the key of its saved count, so reordering the groups
    // makes old records apply to different ones. Init fills Pieces, which is why the size is added
    // only afterwards. allInitialized is still false during the loop, so the many AddPiece and
    // RemovePiece calls lead to a single refresh at the end.
    for (size_t i = 0; i < pieceParents.size(); ++i) {
        HousePieceParent* group = pieceParents[i].get();
        group->Init(int(i), i + 1 < pieceParents.size() ? pieceParents[i + 1].get() : nullptr);
        totalPieceCount += int(group->Pieces.size());
    }
    if (totalPieceCount == 0)
        eng::Log::Error("House " + object().name + ": no active HousePiece under its HousePieceParent groups");
    allInitialized = true;
    NeedsChanged();
}

void House::NeedsChanged() {
    CheckSourceCounters();
    UpdateNeedUIs.Invoke();
}

// Ordered building adds up the groups' counts: groups at 4 and 2 in a house of 12 pieces give 0.5.
// A finished house gives exactly 1, which the callers' >= 1 tests rely on, and a house without
// pieces gives 0 instead of dividing by zero.
float House::BuildPercent() const {
    if (totalPieceCount <= 0) return 0;
    if (OrderedBuild()) {
        float sum = 0;
        for (const auto& h : pieceParents)
            if (const HousePieceParent* g = h.get()) sum += g->PlaceCount();
        return sum / float(totalPieceCount);
    }
    return float(placedCount) / float(totalPieceCount);
}

// With the default interval of 0.025, a piece placed at time 2.00 holds back a frame at 2.02 and
// lets one at 2.03 place the next.
bool House::TimeCheck() const { return placeInterval < eng::Time::time() - lastPlaceTime; }

// The number returned is the piece's key in houseBuildData, so saved flags fit only while the
// pieces are initialised in the same order in each run.
int House::AddPiece(HousePiece* piece) {
    totalNeeds.AddNeed(piece);
    initializeIndex += 1;
    if (allInitialized) NeedsChanged();
    return initializeIndex;
}

// Restored pieces come through here as well, so placedCount covers earlier sessions. Place calls
// this once per piece, thanks to its placed flag.
void House::RemovePiece(HousePiece* piece) {
    totalNeeds.RemoveNeed(piece);
    placedCount += 1;
    if (allInitialized) NeedsChanged();
}

void House::StartBuilding() {
    buildingStarted = true;
    SoundManager::PlayMusic(SoundManager::SoundEffect::MusicHouse);
    if (totalPieceCount > 0 && BuildPercent() >= 1) {
        // Every piece came back from the record: the house was finished but its completion never
        // reached the file. Complete it now instead of losing on a house with nothing left.
        _canBuild = false;
        if (EndGame* e = EndGame::Instance()) e->CompleteHouse();
    } else {
        // Both checks lose the level themselves when nothing can be placed, so starting without
        // usable material ends the run here, before any hold.
        _canBuild = OrderedBuild() ? CheckAllGroups() != nullptr : CheckAllPieces() != nullptr;
    }
    if (HouseCamera* cam = object().GetComponentInChildren<HouseCamera>(true)) cam->object().SetActive(true);
    if (YearUI* year = YearUI::Instance()) year->object().SetActive(false);
}

// This is more than a query: finding no group stops building and loses the level. Placed clears
// _canBuild on completion, which keeps Update from asking again about a finished house and losing
// it.
HousePieceParent* House::CheckAllGroups() {
    for (const auto& h : pieceParents)
        if (HousePieceParent* g = h.get(); g && g->Check()) return g;
    _canBuild = false;
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
    return nullptr;
}

// Takes the front piece of the first need list, in group order, whose material is in stock. If a
// group needs two materials with stocks of 0 and 2, its second list supplies the piece. Wait
// targets play no part here. The search relies on Place removing the piece from LocalNeeds, or the
// same piece would come up again.
HousePiece* House::CheckAllPieces() {
    for (const auto& h : pieceParents) {
        const HousePieceParent* g = h.get();
        if (!g) continue;
        for (const HouseNeedList& list : g->LocalNeeds.Needs)
            if (Current(list.type) >= 1 && !list.pieces.empty())
                if (HousePiece* p = list.pieces.front().get()) return p;
    }
    _canBuild = false;
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
    return nullptr;
}

void House::Update() {
    if (!_canBuild) return;
    // The checks below can lose the level, so they run only when the interval has passed and the
    // pointer is held.
    if (!TimeCheck() || !eng::Input::GetPointer()) return;
    if (OrderedBuild()) {
        HousePieceParent* g = CheckAllGroups();
        if (!g) return;
        g->PlacePiece();
    } else {
        HousePiece* p = CheckAllPieces();
        if (!p) return;
        p->Place(true);
    }
    Placed();
}

void House::Placed() {
    lastPlaceTime = eng::Time::time();
    SoundManager::Play(SoundManager::SoundEffect::HousePiece);
    // The group's count or placedCount has already moved on, so the last piece completes the house
    // at once, while it is still jumping and before its reward is paid.
    if (BuildPercent() >= 1) {
        _canBuild = false;
        if (EndGame* e = EndGame::Instance()) e->CompleteHouse();
    }
    BA::PlayHaptic(BA::HapticTypes::LightImpact);
}

// ---- HousePieceParent -----------------------------------------------------------------------------

HousePiece* HousePieceParent::CurrentPiece() const {
    return _index >= 0 && _index < int(Pieces.size()) ? Pieces[size_t(_index)].get() : nullptr;
}

bool HousePieceParent::Afford() const {
    const HousePiece* p = CurrentPiece();
    return p && Current(p->SourceType()) >= 1;
}

// A group listed among its own targets is skipped, since it would otherwise wait for itself
// forever. Empty handles do not block either, and no targets at all means ready.
bool HousePieceParent::WaitTargetCompleted() const {
    for (const auto& h : waitTargets)
        if (const HousePieceParent* g = h.get(); g && g != this && !g->Completed()) return false;
    return true;
}

bool HousePieceParent::Check() const { return !Completed() && WaitTargetCompleted() && Afford(); }

void HousePieceParent::Init(int order, HousePieceParent* nextParent) {
    Next = nextParent;
    _order = order;
    Pieces.clear();
    for (HousePiece* p : object().GetComponentsInChildren<HousePiece>()) Pieces.emplace_back(p);
    auto& sequential = BA::SaveData.houseBuildDataSequential;
    // The saved count is loaded in both modes, but only ordered building restores pieces from it.
    // With 5 pieces, a saved 7 becomes 5 and a saved -1 becomes 0.
    if (const int* saved = sequential.Find(order)) {
        // A count from the file is kept within the group: a damaged record cannot place more
        // pieces than there are, nor fewer than none.
        _index = std::clamp(*saved, 0, int(Pieces.size()));
    } else {
        sequential.Add(order, 0);
        _index = 0;
    }
    const bool ordered = House::OrderedBuild();
    for (size_t a = 0; a < Pieces.size(); ++a) {
        HousePiece* p = Pieces[a].get();
        p->Init();
        // A count of 3 restores pieces 0, 1 and 2 and leaves piece 3 as the current one. Init must
        // come first, because Place uses the renderer, material and needs it sets up.
        if (ordered && int(a) < _index) p->Place(false);
    }
}

void HousePieceParent::PlacePiece() {
    if (!Check()) return;
    // CurrentPiece() cannot be null here, because Check includes Afford, which requires a piece.
    // The index moves on only after Place, so that it still names the piece being placed, and the
    // new value is the count to save.
    CurrentPiece()->Place(true);
    _index += 1;
    BA::SaveData.houseBuildDataSequential[_order] = _index;
}

// ---- HousePiece -----------------------------------------------------------------------------------

Value::Type HousePiece::SourceType() const { return ValueTypeOf(_sourceType); }

// Numbers 1 to 4 become value types 2 to 5; 0, 5 or anything else falls back to Tree.
Value::Type HousePiece::ValueTypeOf(SourcePiece::Types material) {
    const int n = int(material);
    return n >= 1 && n <= 4 ? Value::Type(n + 1) : Value::Type::Tree;
}

bool HousePiece::CanBePlaced() const { return Current(SourceType()) >= 1; }

void HousePiece::Init() {
    pieceParent = object().GetComponentInParent<HousePieceParent>();
    _animator = GetComponent<eng::Animator>();
    rndr = object().GetComponentInChildren<eng::Renderer>();
    // The animator stays off with speed 0 until Place enables it, and the speed stays 0 until
    // Animate runs after the jump.
    if (eng::Animator* a = _animator.get()) {
        a->SetEnabled(false);
        a->speed = 0;
    }
    House* house = House::Instance();
    if (eng::Renderer* r = rndr.get(); r && !r->materials.empty()) {
        // The material is remembered before the preview replaces it, so that Place can put it
        // back. Only slot 0 is swapped.
        originalMaterial = r->materials[0];
        if (house && house->transparentMaterial) r->materials[0] = house->transparentMaterial;
    }
    // The index must be known before the saved flag can be looked up. Restoring comes last, since
    // Place undoes the registrations made here.
    index = house ? house->AddPiece(this) : 0;
    if (HousePieceParent* g = pieceParent.get()) g->LocalNeeds.AddNeed(this);
    if (!House::OrderedBuild())
        if (const bool* done = BA::SaveData.houseBuildData.Find(index); done && *done) Place(false);
}

void HousePiece::Place(bool consume) {
    // A second call would charge the material and count the piece twice.
    if (placed) return;
    placed = true;
    if (eng::Renderer* r = rndr.get(); r && !r->materials.empty() && originalMaterial)
        r->materials[0] = originalMaterial;
    if (House* house = House::Instance()) house->RemovePiece(this);
    if (HousePieceParent* g = pieceParent.get()) g->LocalNeeds.RemoveNeed(this);
    if (eng::Animator* a = _animator.get()) a->SetEnabled(true);
    // A restored piece skips this part: it was paid for when first placed and its record already
    // exists.
    if (consume) {
        if (ValueManager* values = ValueManager::Instance()) values->UpdateValue(SourceType(), -1);
        BA::SaveData.houseBuildData[index] = true;
    }
    eng::Transform& t = transform();
    // The final pose is read before the piece is moved, as these values are the targets of the
    // three tweens. A piece with scale 2 starts at 0.6 and grows back to 2.
    const eng::Vec3 position = t.position();
    const eng::Vec3 euler = t.eulerAngles();
    const eng::Vec3 scale = t.localScale();
    // Without a HoleCenter the piece jumps up and lands on its own spot.
    if (const HoleCenter* hole = HoleCenter::instance()) t.SetPosition(hole->transform().position());
    t.SetRotation(eng::Quat::Identity());
    t.SetLocalScale(scale * 0.3f);
    object().SetActive(true);
    eng::DoJump(t, position, 1, 1, _jumpTime);
    eng::DoRotate(t, euler, _jumpTime);
    eng::DoScale(t, scale, _jumpTime);
    // The routine waits the same _jumpTime as the tweens, so the reward and the animation come as
    // the piece lands.
    StartRoutine(AnimateLater(consume));
}

eng::Routine HousePiece::AnimateLater(bool earn) {
    co_await eng::WaitSeconds{_jumpTime};
    Animate(earn);
}

void HousePiece::Animate(bool earn) {
    if (earn) {
        const GameManager* gm = GameManager::Instance();
        const float reward = gm ? gm->pieceRewardMultiplier : 1.0f;
        if (ValueManager* values = ValueManager::Instance()) {
            // One placement in three sends a coin flying; the others pay at once.
            if (eng::Random::Global().Range(0, 3) != 0)
                values->UpdateValue(Value::Type::Money, reward);
            else
                values->UpdateValue(Value::Type::Money, reward, transform().position(), true, 0);
        }
    }
    // Restored pieces animate too; only the reward depends on earn.
    if (eng::Animator* a = _animator.get()) a->speed = 1;
}

LL_REFLECT_NAMED(House, "House") {
    r.Base<eng::Component>();
    r.Field("placeInterval", &House::placeInterval);
    r.Field("pieceParents", &House::pieceParents);
    r.Field("levelArray", &House::levelArray);
    r.Field("totalNeeds", &House::totalNeeds);
    r.Field("transparentMaterial", &House::transparentMaterial);
    r.Field("_canBuild", &House::_canBuild);
    r.Field("allInitialized", &House::allInitialized);
    r.Field("lastPlaceTime", &House::lastPlaceTime);
    r.Field("totalPieceCount", &House::totalPieceCount);
    r.Field("placedCount", &House::placedCount);
    r.Field("initializeIndex", &House::initializeIndex);
    r.Field("buildingStarted", &House::buildingStarted);
    r.Method("StartBuilding", &House::StartBuilding);
}

LL_REFLECT_NAMED(HousePieceParent, "HousePieceParent") {
    r.Base<eng::Component>();
    r.Field("Pieces", &HousePieceParent::Pieces);
    r.Field("Next", &HousePieceParent::Next);
    r.Field("LocalNeeds", &HousePieceParent::LocalNeeds);
    r.Field("waitTargets", &HousePieceParent::waitTargets);
    r.Field("_order", &HousePieceParent::_order);
    r.Field("_index", &HousePieceParent::_index);
}

LL_REFLECT_NAMED(HousePiece, "HousePiece") {
    r.Base<eng::Component>();
    r.Field("_sourceType", &HousePiece::_sourceType);
    r.Field("pieceParent", &HousePiece::pieceParent);
    r.Field("originalMaterial", &HousePiece::originalMaterial);
    r.Field("rndr", &HousePiece::rndr);
    r.Field("index", &HousePiece::index);
    r.Field("_animator", &HousePiece::_animator);
    r.Field("placed", &HousePiece::placed);
}
