/*
 * Lends the materials in the progress record to the building as stock, and takes the cost out of
 * the record after a site save. RestoreState brings in the file's sequence and charge, Start
 * reconciles them with the record, and Feed hands out the stock once the Constructor is restored.
 * Reconciling comes first because Affordable reads the counts that a late charge lowers. On a
 * save, CaptureState just proposes a sequence and a charge; OnSaved commits them when the file is
 * written.
 */
#include "game/construction/SiteFeeder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/construction/Constructor.h"
#include "game/construction/MapField.h"
#include "game/construction/ResourceManager.h"
#include "game/construction/saving/SavingSystem.h"
#include "game/frame/BA.h"
#include "game/frame/Initialize.h"

using BaseAssets::BA;
using Pellwick::ResourceType;

// On false `out` is left unset, so callers must test the result before reading it.
bool SiteFeeder::EconomyKind(ResourceType type, Value::Type& out) {
    switch (type) {
        case ResourceType::Brick:
            out = Value::Type::Brick;
            return true;
        case ResourceType::Wood:
            out = Value::Type::Tree;
            return true;
        case ResourceType::Metal:
            out = Value::Type::Metal;
            return true;
        case ResourceType::Glass:
            out = Value::Type::Glass;
            return true;
        case ResourceType::Stone:
            out = Value::Type::Stone;
            return true;
        default:
            return false;
    }
}

// A missing price asset and a missing Paint entry both give 0, which Affordable takes as not for
// sale.
std::int32_t SiteFeeder::PaintPrice() const {
    if (!_resourcePrice) return 0;
    const auto prices = _resourcePrice->GetPrices();
    const std::int32_t* p = prices.Find(ResourceType::Paint);
    return p ? *p : 0;
}

namespace {
float RecordCount(Value::Type kind) {
    const Value::Data* d = BA::SaveData.gameValues.Find(kind);
    return d ? d->current : 0;
}
// A kind the record doesn't hold is skipped rather than created. Taking 5 from a count of 3 leaves
// 0.
void TakeFromRecord(Value::Type kind, float amount) {
    Value::Data* d = BA::SaveData.gameValues.Find(kind);
    if (!d) return;
    d->current = std::max(0.0f, d->current - amount);
}
}  // namespace

int SiteFeeder::Affordable(ResourceType type) const {
    Value::Type kind;
    // Part units don't count: a record of 7.9 gives 7 pieces, a negative one gives 0.
    if (EconomyKind(type, kind)) return int(std::floor(std::max(0.0f, RecordCount(kind))));
    if (type != ResourceType::Paint) return 0;
    const std::int32_t price = PaintPrice();
    // Unpriced paint is not for sale.
    if (price <= 0) return 0;
    // Money 250 at a price of 100 pays for 2 units of paint.
    return int(std::floor(std::max(0.0f, RecordCount(Value::Type::Money)) / float(price)));
}

// Changes the record in memory only. The caller must stamp ChargeKey and call BA::Save afterwards,
// so that charge and stamp are written together.
void SiteFeeder::Charge(const Counts& pieces) const {
    for (const auto& [type, n] : pieces) {
        if (n <= 0) continue;
        Value::Type kind;
        if (EconomyKind(type, kind))
            TakeFromRecord(kind, float(n));
        else if (type == ResourceType::Paint)
            TakeFromRecord(Value::Type::Money, float(n) * float(PaintPrice()));
    }
}

void SiteFeeder::Awake() {
    // The callback holds a handle, not `this`, so a call after the feeder is gone does nothing.
    eng::Handle<SiteFeeder> self(this);
    savedToken_ = Ardenvale::Saving::SavingSystem::OnSaved.AddWithToken([self](const std::string&) {
        if (SiteFeeder* f = self.get()) f->OnSaved();
    });
}

// OnSaved is static and outlives this component, so the listener has to be removed here.
void SiteFeeder::OnDestroy() { Ardenvale::Saving::SavingSystem::OnSaved.Remove(savedToken_); }

void SiteFeeder::Start() {
    // Opened straight from the command line, the site has no persistent root yet: it makes the one
    // the loading scene would have made, whose hub loads the settings and the progress record. Its
    // Initialize stays on an inactive child, so that it counts as the program's root (later scenes'
    // copies of the root give way to it) without sending the site off to the loading scene.
    if (!BA::instance()) {
        eng::Engine& engine = eng::Engine::Current();
        eng::Object* root = engine.CreateObject("Root");
        eng::DontDestroyOnLoad(root);
        eng::Object* init = engine.CreateObject("Initialize", &root->transform());
        init->SetActive(false);
        BaseAssets::BA::SetInit(init->AddComponent<BaseAssets::Initialize>());
        root->AddComponent<BA>();
    }
    Reconcile();
    StartRoutine(Feed());
}

// Compares the file's number with the record's stamp. With the file at 5, a stamp of 5 needs
// nothing and a stamp of 4 takes the pending charge now. Any other stamp, such as 2 or 8, gives a
// warning and no charge, since the file holds just its last charge.
void SiteFeeder::Reconcile() {
    if (_sequence == 0) return;  // no site file yet, or one written before the feeder
    std::int32_t* stamp = BA::SaveData.upgradeData.Find(ChargeKey);
    // A missing stamp counts as 0, so a missed charge of the very first save (number 1) is still
    // found.
    const std::int32_t recorded = stamp ? *stamp : 0;
    if (recorded == _sequence) return;
    if (recorded == _sequence - 1) {
        Charge(_pendingCharge);
        eng::Log::Info("SiteFeeder: the progress record missed the last site save's charge; charged now");
    } else {
        eng::Log::Warning("SiteFeeder: the progress record (site save " + std::to_string(recorded) +
                          ") does not follow the site file (save " + std::to_string(_sequence) +
                          "); the pieces placed before are not charged again");
    }
    // Stamped in both remaining cases, so the next opening finds equal numbers and does not charge
    // again.
    BA::SaveData.upgradeData[ChargeKey] = _sequence;
    BA::Save();
}

eng::Routine SiteFeeder::Feed() {
    // The wait also ends when there is no Constructor; otherwise the routine would never reach the
    // error below.
    co_await eng::WaitUntil{[] {
        Constructor* c = Constructor::Instance();
        return !c || c->_isItRestored;
    }};
    Constructor* constructor = Constructor::Instance();
    if (!constructor) {
        eng::Log::Error("SiteFeeder: no Constructor in the scene");
        co_return;
    }
    // Placed pieces up to here are in the site file and paid for.
    _chargedPlaced.Clear();
    // This baseline must be taken after the restore: taken earlier, restored pieces would look
    // newly placed and be charged a second time.
    for (ResourceType type : Pellwick::AllResourceTypes) _chargedPlaced.Add(type, constructor->PlacedOf(type));
    Pellwick::ResourceManager::Initialize();
    std::vector<Pellwick::ResourceValue> stock;
    for (ResourceType type : Pellwick::AllResourceTypes) {
        // With 40 pieces in the building, 25 placed and 10 affordable, 15 are unplaced and the
        // stock gets 10.
        const int unplaced = std::max(0, constructor->PiecesOf(type) - constructor->PlacedOf(type));
        const int amount = std::min(unplaced, Affordable(type));
        if (amount > 0) stock.emplace_back(type, float(amount));
    }
    Pellwick::ResourceManager::AddResource(stock, _resourcePrice.get());
    _isItFed = true;
}

// Changes nothing but the proposal. If the write then fails, _sequence and _chargedPlaced stay as
// they were, and the next capture proposes the same number with a charge that still covers these
// pieces.
Ardenvale::Saving::ComponentState SiteFeeder::CaptureState() {
    Constructor* constructor = Constructor::Instance();
    _proposedPlaced.Clear();
    _proposedCharge.Clear();
    for (ResourceType type : Pellwick::AllResourceTypes) {
        const std::int32_t placed = constructor ? constructor->PlacedOf(type) : 0;
        const std::int32_t* before = _chargedPlaced.Find(type);
        _proposedPlaced.Add(type, placed);
        // With 12 accounted for and 15 placed, the charge is 3. Before Feed has set the baseline
        // the charge is 0, and a lower placed count gives no refund.
        _proposedCharge.Add(type, std::max(0, placed - (before ? *before : placed)));
    }
    _proposedSequence = _sequence + 1;
    return SiteFeederSaveData{_proposedSequence, _proposedCharge};
}

void SiteFeeder::OnSaved() {
    // Once a proposal is committed the numbers are equal, so a further call without a new capture
    // cannot charge twice.
    if (_proposedSequence != _sequence + 1) return;  // not captured by this save
    Charge(_proposedCharge);
    BA::SaveData.upgradeData[ChargeKey] = _proposedSequence;
    // Charge and stamp go out in this one write. A quit before it leaves the record one number
    // behind, which Reconcile detects.
    BA::Save();
    _sequence = _proposedSequence;
    _pendingCharge = _proposedCharge;
    _chargedPlaced = _proposedPlaced;
}

// A state of another type leaves _sequence as it is; at its initial 0, Reconcile has nothing to
// compare. A saved state without a charge restores an empty one.
void SiteFeeder::RestoreState(const Ardenvale::Saving::ComponentState& state) {
    const auto* saved = std::get_if<SiteFeederSaveData>(&state);
    if (!saved) return;
    _sequence = saved->sequence;
    _pendingCharge = saved->pendingCharge ? *saved->pendingCharge : Counts{};
}

LL_REFLECT_NAMED(SiteFeeder, "SiteFeeder") {
    r.Base<eng::Component>();
    r.Field("_resourcePrice", &SiteFeeder::_resourcePrice);
    r.Field("_sequence", &SiteFeeder::_sequence);
    r.Field("_pendingCharge", &SiteFeeder::_pendingCharge);
    r.Field("_chargedPlaced", &SiteFeeder::_chargedPlaced);
    r.Field("_proposedSequence", &SiteFeeder::_proposedSequence);
    r.Field("_proposedPlaced", &SiteFeeder::_proposedPlaced);
    r.Field("_proposedCharge", &SiteFeeder::_proposedCharge);
    r.Field("_isItFed", &SiteFeeder::_isItFed);
}
