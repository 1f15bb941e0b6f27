#pragma once
// Pays for building from the runs: when the site opens, the stock is filled from the materials the
// player collected (the economy's Tree, Stone, Glass, Metal, Brick; paint bought with money at its
// price), as far as the building still needs them. Nothing leaves the economy then; a placed
// piece's cost leaves it once the site's file that holds the piece is on the disk.
//
// Keeping the two files consistent across a stop at any moment: each site save carries a sequence
// number, the number the progress record on the disk carried when the save's charge began, and that
// charge (the pieces placed since then). Right after that file is written, the new pieces are
// charged to the progress record, the record is stamped with the save's number and written. When
// the site opens and the record carries the number the charge began at, the record missed that
// charge (a stop between the two writes, or records that could not be written): it is charged then.
// A record that carries the file's number was charged already; pieces not yet in a site file were
// never charged. A fresh site file (none, or a damaged one kept aside) numbers its saves after the
// record's number, so a number is never used twice whatever became of the files.
#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/construction/ResourcePrice.h"
#include "game/construction/saving/ISaveable.h"
#include "game/saves/OrderedMap.h"
#include "game/saves/ValueData.h"

class SiteFeeder : public eng::Component, public Ardenvale::Saving::ISaveable {
public:
    using Counts = OrderedMap<Pellwick::ResourceType, std::int32_t>;
    // Where the progress record keeps the number of the last site save it was charged for.
    static constexpr const char* ChargeKey = "SiteChargeSequence";

    eng::AssetRef<Pellwick::ResourcePrice> _resourcePrice;

    // Run-time.
    std::int32_t _sequence = 0;        // of the site file as loaded or last saved
    std::int32_t _fileRecordSequence = 0;  // that file's: where its charge began
    Counts _pendingCharge;             // that file's charge
    bool _isItRestored = false;        // the file held the feeder's state
    Counts _chargedPlaced;             // placed counts whose cost is in the record in memory
    std::int32_t _recordSequence = 0;  // the number the record on the disk carries
    Counts _recordPlaced;              // placed counts whose cost is in the record on the disk
    Counts _unsavedCharge;             // charged on opening, not yet on the disk
    std::uint32_t _seenRecordSaves = 0;
    std::int32_t _proposedSequence = 0;
    Counts _proposedPlaced;
    Counts _proposedCharge;
    bool _isItFed = false;

    // The economy's kind for a site kind; Paint has none (it is bought with money).
    static bool EconomyKind(Pellwick::ResourceType type, Value::Type& out);
    // Money for one unit of paint, from the price asset (0 when not priced).
    std::int32_t PaintPrice() const;
    // How many units of the kind the record can pay for now.
    int Affordable(Pellwick::ResourceType type) const;
    // Takes the cost of `pieces` of each kind out of the progress record (not below 0).
    void Charge(const Counts& pieces) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Ardenvale::Saving::ComponentState CaptureState() override;
    void RestoreState(const Ardenvale::Saving::ComponentState& state) override;

private:
    eng::Routine Feed();
    void Reconcile();
    void OnSaved();
    // Once the record reached the disk after the last look, the disk holds what memory holds.
    void NoteRecordSaves();
    TextCounts FileState(std::int32_t sequence, std::int32_t recordSequence,
                                            const Counts& charge) const;
    const void* savedToken_ = nullptr;
};
