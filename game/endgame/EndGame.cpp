/*
 * Sets up the end of the level and moves the house progress on. At Start the director attaches an
 * EndGamePart to the end-game road section and places the house that the save record selects. The
 * part then reads its sizes, block template and health step back through EndGame::Instance(), so
 * the director's Awake has to come before the part's Start. A finished house arrives through
 * CompleteHouse, which updates the record first and wins second.
 */
#include "game/endgame/EndGame.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Transform.h"
#include "game/endgame/Block.h"
#include "game/endgame/BoxFormation.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/runner/GameManager.h"
#include "game/runner/RoadGenerator.h"
#include "game/runner/RoadObject.h"
#include "game/common/SoundManager.h"

using BaseAssets::BA;
using EndGameSlot = eng::StaticInstance<EndGame>;

EndGame* EndGame::Instance() { return EndGameSlot::Get(); }

void EndGame::OnValidate() {
    // Either list may be the one a level builds from: with no house there is nothing to build past
    // the finish, and the run never ends.
    const auto check = [this](const char* name, const std::vector<eng::AssetRef<eng::Template>>& list) {
        if (list.empty())
            eng::FailContent(*this, name, "at least one house template (a level with no house to build never ends)");
        for (size_t i = 0; i < list.size(); ++i) {
            const eng::Template* t = list[i].get();
            // PlaceHouse and HouseScenes look for House on the root object only, so one placed
            // deeper in the template would not be found.
            if (!t || !t->root().GetComponent<House>())
                eng::FailContent(*this, std::string(name) + "[" + std::to_string(i) + "]",
                                 "a house template, with a House on its root object");
        }
    };
    check("houses", houses);
    check("loopHouses", loopHouses);
}

void EndGame::Awake() { EndGameSlot::Set(this); }

void EndGame::OnDestroy() { EndGameSlot::Clear(this); }

// The flag is read on each call, so the answer switches from houses to loopHouses as soon as
// AdvanceHouseProgress sets it.
const std::vector<eng::AssetRef<eng::Template>>& EndGame::Houses() const {
    return BA::SaveData.firstLoopCompleted ? loopHouses : houses;
}

void EndGame::Start() {
    CreateEndGame();
    PlaceHouse();
}

// Only the first end-game section found gets a field. With none, Part stays empty and
// EndGamePosition falls back to the director's own position.
void EndGame::CreateEndGame() {
    for (RoadObject* road : eng::Engine::Current().FindObjectsOfType<RoadObject>()) {
        if (road->type != RoadData::Type::EndGame) continue;
        Part = road->object().AddComponent<EndGamePart>();
        return;
    }
    eng::Log::Error("EndGame: the road has no end-game section, so the level has no block field");
}

void EndGame::PlaceHouse() {
    const auto& list = Houses();
    if (list.empty()) {
        eng::Log::Error(std::string("EndGame: the ") + (BA::SaveData.firstLoopCompleted ? "loopHouses" : "houses") +
                        " list is empty; give the end-game field at least one house template");
        return;
    }
    // The saved index is wrapped before use, which relies on the list being non-empty as checked
    // above.
    const eng::AssetRef<eng::Template>& entry =
        list[size_t(BaseAssets::WrapIndex(BA::SaveData.houseIndex, int(list.size())))];
    const eng::Template* tmpl = entry.get();
    if (!tmpl) {
        eng::Log::Error("EndGame: a house template of the list could not be loaded");
        return;
    }
    eng::Object* placed = eng::Instantiate(tmpl->root(), &transform());
    placed->transform().SetLocalPosition(housePosition);
    house = placed->GetComponent<House>();
    if (!house) eng::Log::Error("EndGame: the house template " + entry->assetName() + " has no House component");
}

eng::Vec3 EndGame::EndGamePosition() const {
    if (const EndGamePart* part = Part.get()) return part->transform().position();
    return transform().position();
}

// With 3 first-pass houses, index 0 becomes 1, while index 2 becomes 3, which goes back to 0 and
// sets firstLoopCompleted. The build maps and the repeat counter are cleared before the early
// return, so a loop house starts empty too, but houseIndex is left alone for it. A negative result
// also ends the first pass at index 0.
void AdvanceHouseProgress(BaseAssets::SaveData& save, int firstPassCount) {
    save.houseBuildDataSequential.Clear();
    save.houseBuildData.Clear();
    save.houseRepeatCounter = 0;
    if (save.firstLoopCompleted) return;
    save.houseIndex += 1;
    if (save.houseIndex >= firstPassCount || save.houseIndex < 0) {
        save.houseIndex = 0;
        save.firstLoopCompleted = true;
    }
}

// Houses() is asked for its size before the progress call can set the flag, so the count belongs
// to the list the finished house came from.
void EndGame::CompleteHouse() {
    SoundManager::Play(SoundManager::SoundEffect::HouseComplete);
    // The progress moves on before the win, whose end-of-run save must already hold it: a quit
    // during the win delay must not leave a complete house that is never advanced.
    AdvanceHouseProgress(BA::SaveData, int(Houses().size()));
    if (GameManager* gm = GameManager::Instance()) gm->Win();
}

bool EndGame::HouseScenes(BaseAssets::HouseSceneFacts& facts, std::string& error) const {
    // The placed house comes first and the registered one is the fallback. With neither, facts
    // stays untouched and error gives the reason.
    const House* h = house.get();
    if (!h) h = House::Instance();
    if (!h) {
        error = "no house was placed in this scene";
        return false;
    }
    facts.buildPercent = h->BuildPercent();
    facts.levelArray = h->levelArray;
    facts.housesLevels.clear();
    for (const auto& entry : Houses()) {
        const eng::Template* tmpl = entry.get();
        const House* other = tmpl ? tmpl->root().GetComponent<House>() : nullptr;
        // An entry without a usable House adds an empty list instead of being skipped, which keeps
        // housesLevels[i] in step with Houses()[i].
        facts.housesLevels.push_back(other ? other->levelArray : std::vector<int>{});
    }
    return true;
}

// ---- the block field ----------------------------------------------------------------------------

void EndGamePart::Start() {
    // The order matters: both handles must be set before MakeCalculations reads them, and the
    // formation needs its size before CreateBlocks asks it for points.
    roadObject = GetComponent<RoadObject>();
    _formation = object().AddComponent<BoxFormation>();
    MakeCalculations();
    CreateBlocks();
}

void EndGamePart::MakeCalculations() {
    const EndGame* director = EndGame::Instance();
    const RoadObject* road = roadObject.get();
    BoxFormation* formation = _formation.get();
    if (!director || !road || !formation) return;
    // The field's length is what remains of the section after the z offset, cut to a whole number:
    // 30.5 less an offset of 4 gives 26.
    formation->SetValues(director->Width(), int(road->length - director->Offset().z), director->Density(),
                         director->Offset());
}

void EndGamePart::CreateBlocks() {
    const BoxFormation* formation = _formation.get();
    if (!formation) return;
    _points = formation->EvaluatePoints(true);
    for (size_t i = 0; i < _points.size(); ++i) InstantiateBlock(_points[i], int(i));
}

void EndGamePart::InstantiateBlock(eng::Vec3 pos, int index) {
    const EndGame* director = EndGame::Instance();
    const EndGameItem* item = director ? director->endGameItem.get() : nullptr;
    if (!item) {
        // This runs once per point, so only the first point logs the message.
        if (index == 0) eng::Log::Error("EndGame: no block template (endGameItem), so the field stays empty");
        return;
    }
    eng::Object* clone = eng::Instantiate(item->object(), &transform());
    clone->transform().SetLocalPosition(pos);
    clone->SetActive(true);
    // Health steps up every three points in list order: with an increase of 5, points 0 to 2 start
    // at 5, points 3 to 5 at 10 and points 6 to 8 at 15.
    if (EndGameItem* block = clone->GetComponent<EndGameItem>())
        block->Init(director->BlockHealthIncrease() * (index / 3 + 1));
}

LL_REFLECT_NAMED(EndGamePart, "EndGamePart") {
    r.Base<eng::Component>();
    r.Field("roadObject", &EndGamePart::roadObject);
    r.Field("_formation", &EndGamePart::_formation);
    r.Field("_points", &EndGamePart::_points);
}

LL_REFLECT_NAMED(EndGame, "EndGame") {
    r.Base<eng::Component>();
    r.Field("Part", &EndGame::Part);
    r.Field("endGameItem", &EndGame::endGameItem);
    r.Field("_width", &EndGame::_width);
    r.Field("_density", &EndGame::_density);
    r.Field("_offset", &EndGame::_offset);
    r.Field("_blockHealthIncrease", &EndGame::_blockHealthIncrease);
    r.Field("houses", &EndGame::houses);
    r.Field("loopHouses", &EndGame::loopHouses);
    r.Field("housePosition", &EndGame::housePosition);
    r.Field("house", &EndGame::house);
    r.Method("CompleteHouse", &EndGame::CompleteHouse);
}
