/*
 * Stocks the site with what the progress record can pay for, and charges the record for placed
 * pieces only once the site is saved. Start settles the two files against each other, then Feed
 * waits for the Constructor and fills the ResourceManager. On a save, CaptureState proposes the
 * new counts and charge; OnSaved commits them, charges the record and writes it. Both files carry
 * a save number, so a record that missed the last site save is recognised at the next opening.
 * RestoreState has to run before Start, because Reconcile relies on what it read.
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
#include "game/saves/SaveRanges.h"

using BaseAssets::BA;
using Pellwick::ResourceType;

// Paint has no counter of its own and is bought with money, so it returns false here. In that case
// out is left untouched, and callers must test the result before using it.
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
void TakeFromRecord(Value::Type kind, float amount) {
    // A counter the record does not hold is skipped, not created, and a charge larger than the
    // counter leaves 0.
    Value::Data* d = BA::SaveData.gameValues.Find(kind);
    if (!d) return;
    d->current = std::max(0.0f, d->current - amount);
}
}  // namespace

int SiteFeeder::Affordable(ResourceType type) const {
    Value::Type kind;
    if (EconomyKind(type, kind)) return int(std::floor(std::max(0.0f, RecordCount(kind))));
    if (type != ResourceType::Paint) return 0;
    const std::int32_t price = PaintPrice();
    // Unpriced paint is not for sale.
    if (price <= 0) return 0;
    // Only whole units count: 250 money at a price of 100 affords 2.
    return int(std::floor(std::max(0.0f, RecordCount(Value::Type::Money)) / float(price)));
}

// Changes the record in memory only; the caller has to stamp and save it.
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
    // The callback holds a handle instead of this, so a save reported after the feeder is gone
    // finds null and does nothing.
    eng::Handle<SiteFeeder> self(this);
    savedToken_ = Ardenvale::Saving::SavingSystem::OnSaved.AddWithToken([self](const std::string&) {
        if (SiteFeeder* f = self.get()) f->OnSaved();
    });
}

void SiteFeeder::OnDestroy() { Ardenvale::Saving::SavingSystem::OnSaved.Remove(savedToken_); }

void SiteFeeder::Start() {
    // Opened straight from the command line, the site has no persistent root yet: it makes the one
    // the loading scene would have made (the hub with the settings and the progress record, the
    // sounds) and stays open.
    BaseAssets::Initialize::MakeRootInPlace();
    // Reconcile may still take a missed charge from the counters, so it must come before Feed
    // works out what they can afford.
    Reconcile();
    StartRoutine(Feed());
}

namespace {
std::int32_t RecordStamp() {
    const std::int32_t* stamp = BA::SaveData.upgradeData.Find(SiteFeeder::ChargeKey);
    return stamp ? *stamp : 0;
}
}  // namespace

void SiteFeeder::Reconcile() {
    const std::int32_t recorded = RecordStamp();
    _unsavedCharge.Clear();
    if (!_isItRestored) {
        // No site file yet, a fresh one after a damaged or deleted file, or one written before the
        // feeder: its saves are numbered after the record's.
        _sequence = _recordSequence = recorded;
    } else if (recorded == _sequence) {
        // The record already carries the charge of the site's last save.
        _recordSequence = recorded;
    } else if (recorded == _fileRecordSequence) {
        // The record still has the number it had when the site file was written, so only that
        // file's charge is missing. With the file at save 5 over record 4 and the record at 4, the
        // charge is taken now and the record becomes 5.
        Charge(_pendingCharge);
        BA::SaveData.upgradeData[ChargeKey] = _sequence;
        if (BA::Save()) {
            _recordSequence = _sequence;
        } else {
            _recordSequence = recorded;
            // The counters in memory are reduced but the disk is not. Feed uses this to put these
            // pieces into the next save's charge again.
            _unsavedCharge = _pendingCharge;
        }
        eng::Log::Info("SiteFeeder: the progress record missed site save " + std::to_string(_sequence) +
                       "'s charge; charged now");
    } else {
        eng::Log::Warning("SiteFeeder: the progress record (site save " + std::to_string(recorded) +
                          ") does not follow the site file (save " + std::to_string(_sequence) +
                          "); the pieces placed before are not charged again");
        // Taking the larger number keeps the next save ahead of both files: site file 3 and record
        // 7 continue with 8.
        _sequence = std::max(_sequence, recorded);
        BA::SaveData.upgradeData[ChargeKey] = _sequence;
        _recordSequence = BA::Save() ? _sequence : recorded;
    }
    // Noted last, so the saves made above are not mistaken for later ones by NoteRecordSaves.
    _seenRecordSaves = BA::recordSaves;
}

// Other code may save the record too, and such a save also writes the charges already made in
// memory. The baseline for the disk then catches up with the one in memory; otherwise the next
// site file would list a charge the record already holds.
void SiteFeeder::NoteRecordSaves() {
    if (BA::recordSaves == _seenRecordSaves) return;
    _seenRecordSaves = BA::recordSaves;
    _recordSequence = RecordStamp();
    _recordPlaced = _chargedPlaced;
}

TextCounts SiteFeeder::FileState(std::int32_t sequence, std::int32_t recordSequence,
                                                    const Counts& charge) const {
    TextCounts state;
    state.Add(FeederState::Sequence, sequence);
    state.Add(FeederState::RecordSequence, recordSequence);
    // Keyed by kind name, which is how RestoreState looks the charges up.
    for (const auto& [type, n] : charge) state.Add(Pellwick::ResourceTypeName(type), n);
    return state;
}

eng::Routine SiteFeeder::Feed() {
    // Piece and placed counts mean nothing until the Constructor has restored itself. A missing
    // Constructor also ends the wait, so the error below is reached.
    co_await eng::WaitUntil{[] {
        Constructor* c = Constructor::Instance();
        return !c || c->_isItRestored;
    }};
    Constructor* constructor = Constructor::Instance();
    if (!constructor) {
        eng::Log::Error("SiteFeeder: no Constructor in the scene");
        co_return;
    }
    // Placed pieces up to here are in the site file and paid for (on the disk too, unless the
    // charge made on opening could not be written yet).
    _chargedPlaced.Clear();
    _recordPlaced.Clear();
    for (ResourceType type : Pellwick::AllResourceTypes) {
        const std::int32_t placed = constructor->PlacedOf(type);
        const std::int32_t* unsaved = _unsavedCharge.Find(type);
        _chargedPlaced.Add(type, placed);
        // Two baselines are kept: pieces charged in memory and pieces charged on the disk. With 10
        // placed and 3 of them unsaved they are 10 and 7; after 2 more, the file lists a charge of
        // 5 while OnSaved takes only 2.
        _recordPlaced.Add(type, std::max(0, placed - (unsaved ? *unsaved : 0)));
    }
    // The stock is static and outlives the scene, so it is emptied before filling.
    Pellwick::ResourceManager::Initialize();
    std::vector<Pellwick::ResourceValue> stock;
    for (ResourceType type : Pellwick::AllResourceTypes) {
        const int unplaced = std::max(0, constructor->PiecesOf(type) - constructor->PlacedOf(type));
        // With 30 pieces unplaced and 12 affordable, 12 go into stock. The record is not reduced
        // here; placed pieces are paid for in OnSaved.
        const int amount = std::min(unplaced, Affordable(type));
        if (amount > 0) stock.emplace_back(type, float(amount));
    }
    Pellwick::ResourceManager::AddResource(stock, _resourcePrice.get());
    _isItFed = true;
}

Ardenvale::Saving::ComponentState SiteFeeder::CaptureState() {
    _proposedSequence = 0;
    // Before the site is set up nothing is placed yet: the file keeps what it held.
    if (!_isItFed) {
        if (!_isItRestored) return std::monostate{};
        return FileState(_sequence, _fileRecordSequence, _pendingCharge);
    }
    NoteRecordSaves();
    Constructor* constructor = Constructor::Instance();
    _proposedPlaced.Clear();
    _proposedCharge.Clear();
    for (ResourceType type : Pellwick::AllResourceTypes) {
        const std::int32_t placed = constructor ? constructor->PlacedOf(type) : 0;
        const std::int32_t* before = _recordPlaced.Find(type);
        _proposedPlaced.Add(type, placed);
        // A kind without a baseline is compared with itself and charges nothing.
        _proposedCharge.Add(type, std::max(0, placed - (before ? *before : placed)));
    }
    // Only a proposal: _sequence moves on in OnSaved, so a save that fails leaves the number and
    // baselines as they were.
    _proposedSequence = _sequence + 1;
    return FileState(_proposedSequence, _recordSequence, _proposedCharge);
}

void SiteFeeder::OnSaved() {
    if (_proposedSequence == 0 || _proposedSequence != _sequence + 1) return;  // not captured by this save
    Counts fresh;
    for (const auto& [type, placed] : _proposedPlaced) {
        const std::int32_t* before = _chargedPlaced.Find(type);
        fresh.Add(type, std::max(0, placed - (before ? *before : placed)));
    }
    Charge(fresh);
    _chargedPlaced = _proposedPlaced;
    // Must be copied before NoteRecordSaves below moves _recordSequence on, because the site file
    // was written with the earlier value.
    _fileRecordSequence = _recordSequence;
    _pendingCharge = _proposedCharge;
    _sequence = _proposedSequence;
    _isItRestored = true;
    // The stamp goes into the record together with the reduced counters, so one write carries both
    // and the number tells whether the charge arrived.
    BA::SaveData.upgradeData[ChargeKey] = _sequence;
    BA::Save();
    NoteRecordSaves();
}

void SiteFeeder::RestoreState(const Ardenvale::Saving::ComponentState& state) {
    const auto* saved = std::get_if<TextCounts>(&state);
    if (!saved) return;
    // The record keeps the number among its counters, which stop at MaxUpgradeLevel.
    const std::int32_t* sequence = saved->Find(FeederState::Sequence);
    if (!sequence || *sequence < 0 || *sequence > BaseAssets::MaxUpgradeLevel) {
        eng::Log::Warning(std::string("SiteFeeder: the site file's feeder state has ") +
                          (sequence ? "the sequence " + std::to_string(*sequence) + ", outside 0 to " +
                                          std::to_string(BaseAssets::MaxUpgradeLevel)
                                    : "no \"sequence\"") +
                          "; its saves are numbered again after the progress record's");
        // Leaving _isItRestored false makes Reconcile number from the record and charge nothing.
        return;
    }
    const std::int32_t* recordSequence = saved->Find(FeederState::RecordSequence);
    _sequence = *sequence;
    // Without a stored record number, the record is assumed to have been one save behind.
    _fileRecordSequence = recordSequence ? *recordSequence : *sequence - 1;
    _pendingCharge.Clear();
    for (ResourceType type : Pellwick::AllResourceTypes)
        if (const std::int32_t* n = saved->Find(Pellwick::ResourceTypeName(type))) _pendingCharge.Add(type, *n);
    _isItRestored = true;
}

// _unsavedCharge and _seenRecordSaves are not registered; Reconcile sets both afresh on every
// Start.
LL_REFLECT_NAMED(SiteFeeder, "SiteFeeder") {
    r.Base<eng::Component>();
    r.Field("_resourcePrice", &SiteFeeder::_resourcePrice);
    r.Field("_sequence", &SiteFeeder::_sequence);
    r.Field("_fileRecordSequence", &SiteFeeder::_fileRecordSequence);
    r.Field("_pendingCharge", &SiteFeeder::_pendingCharge);
    r.Field("_isItRestored", &SiteFeeder::_isItRestored);
    r.Field("_chargedPlaced", &SiteFeeder::_chargedPlaced);
    r.Field("_recordSequence", &SiteFeeder::_recordSequence);
    r.Field("_recordPlaced", &SiteFeeder::_recordPlaced);
    r.Field("_proposedSequence", &SiteFeeder::_proposedSequence);
    r.Field("_proposedPlaced", &SiteFeeder::_proposedPlaced);
    r.Field("_proposedCharge", &SiteFeeder::_proposedCharge);
    r.Field("_isItFed", &SiteFeeder::_isItFed);
}
