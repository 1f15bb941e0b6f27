/*
 * Sorts unplaced pieces into one list per material and reports additions and removals through
 * OnNeedChange. House and each group own one: HousePiece::Init adds the piece to both, and Place
 * removes it from both.
 */
#include "game/endgame/HouseNeeds.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "game/endgame/House.h"

// The pointer leads into Needs, so do not keep it across an AddNeed, which may grow the vector.
const HouseNeedList* HouseNeeds::Find(Value::Type type) const {
    for (const HouseNeedList& list : Needs)
        if (list.type == type) return &list;
    return nullptr;
}

void HouseNeeds::AddNeed(HousePiece* piece) {
    const Value::Type type = piece->SourceType();
    auto it = std::find_if(Needs.begin(), Needs.end(), [&](const HouseNeedList& l) { return l.type == type; });
    if (it == Needs.end()) it = Needs.insert(Needs.end(), HouseNeedList{type, {}});
    it->pieces.emplace_back(piece);
    OnNeedChange.Invoke();
}

void HouseNeeds::RemoveNeed(HousePiece* piece) {
    const Value::Type type = piece->SourceType();
    for (HouseNeedList& list : Needs)
        if (list.type == type) {
            // An emptied list stays in Needs, so callers must test pieces before taking the front,
            // as House::CheckAllPieces does.
            auto p = std::find_if(list.pieces.begin(), list.pieces.end(),
                                  [&](const eng::Handle<HousePiece>& h) { return h.get() == piece; });
            if (p != list.pieces.end()) list.pieces.erase(p);
            break;
        }
    OnNeedChange.Invoke();
}

int HouseNeeds::Count(Value::Type type) const {
    const HouseNeedList* list = Find(type);
    return list ? int(list->pieces.size()) : 0;
}

LL_REFLECT_NAMED(HouseNeedList, "HouseNeedList") {
    r.Field("type", &HouseNeedList::type);
    r.Field("pieces", &HouseNeedList::pieces);
}

LL_REFLECT_NAMED(HouseNeeds, "HouseNeeds") { r.Field("Needs", &HouseNeeds::Needs); }
