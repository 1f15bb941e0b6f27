#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/frame/ButtonScript.h"
#include "game/frame/UpgradeButton.h"
#include "game/frame/UpgradeManager.h"
#include "game/hammers/HammerManager.h"
#include "game/hammers/gates/Gate.h"
#include "game/hammers/gates/MultiYearPart.h"
#include "game/runner/DamageOnTouch.h"
#include "game/runner/DeltaScript.h"
#include "game/runner/ForceBackOnTouch.h"
#include "game/runner/GameManager.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/SlideMovement.h"
#include "game/sources/Source.h"
#include "game/values/ValueManager.h"

namespace {

using eng::InputEvent;
using eng::Vec2;
using eng::Vec3;

// Half the width across the road of what an object's colliders cover, or fallback without one.
float HalfWidth(const eng::Object& o, float fallback) {
    float half = 0;
    std::vector<eng::Collider*> colliders;
    o.GetComponents(colliders);
    for (const eng::Collider* c : colliders) {
        if (!c->enabled()) continue;
        const eng::Bounds b = c->bounds();
        half = std::max(half, std::max(std::abs(b.Max().x - o.transform().position().x),
                                       std::abs(o.transform().position().x - b.Min().x)));
    }
    return half > 0 ? half : fallback;
}

// What a gate's shown number is worth to the run: stats make the hammer stronger for the rest of
// the level, money is only money, a negative number weakens the hammer.
float GateWorth(const Gate& g) {
    const float v = float(g.value);
    if (v == 0) return 0;
    const float size = 1.0f + std::log2(1.0f + std::abs(v));
    if (v < 0) return -12.0f * size;
    return (g.kind == Gate::Kind::Money ? 3.0f : 6.0f) * size;
}

constexpr const char* kValueNames[6] = {"Money", "Tree", "Stone", "Glass", "Metal", "Brick"};

std::map<std::string, int> UpgradeLevels() {
    std::map<std::string, int> levels;
    if (const auto* upgrades = BaseAssets::UpgradeManager::Instance())
        for (const BaseAssets::UpgradeData* u : upgrades->upgradeDatas) levels.emplace(u->saveName, u->level);
    return levels;
}

}  // namespace

AutoPlayer::AutoPlayer(const eng::DriverOptions& options) : options_(options) {
    // A report that cannot be written stops the game before it plays a level for nothing.
    if (!options_.report.empty()) {
        report_.open(options_.report, std::ios::binary | std::ios::trunc);
        if (!report_) Fail("cannot write the report " + options_.report + "; give a file in a folder that exists");
    }
}

std::string AutoPlayer::Summary() const {
    std::string s = "autoplay: " + std::to_string(levelsFinished_) + " levels finished, " + std::to_string(taps_) +
                    " buttons tapped";
    if (!failure_.empty()) s += "; stopped: " + failure_;
    return s;
}

void AutoPlayer::Fail(std::string why) {
    failure_ = std::move(why);
    finished_ = true;
}

void AutoPlayer::Press(eng::Engine& engine, Vec2 at) {
    engine.input().Push({InputEvent::Kind::PointerDown, eng::Key::None, at});
    fingerDown_ = true;
    finger_ = at;
}

void AutoPlayer::Move(eng::Engine& engine, Vec2 to) {
    engine.input().Push({InputEvent::Kind::PointerMove, eng::Key::None, to});
    finger_ = to;
}

void AutoPlayer::Release(eng::Engine& engine) {
    if (!fingerDown_) return;
    engine.input().Push({InputEvent::Kind::PointerUp, eng::Key::None, finger_});
    fingerDown_ = false;
}

bool AutoPlayer::TapObject(eng::Engine& engine, BaseAssets::ButtonScript& b) {
    if (engine.time().unscaledTime < nextTap_ || !b.isActiveAndEnabled()) return false;
    const auto* rect = b.object().GetComponent<eng::RectTransform>();
    if (!rect) return false;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // Only what a finger would hit: the button itself (or a part of it) on top, not a fade over it.
    eng::Object* top = eng::EventSystem::Instance().TopmostAt(centre);
    if (!top) return false;
    bool onButton = false;
    for (eng::Transform* t = &top->transform(); t; t = t->parent())
        if (&t->object() == &b.object()) onButton = true;
    if (!onButton) return false;
    Press(engine, centre);
    tapping_ = true;
    ++taps_;
    nextTap_ = engine.time().unscaledTime + 1.0f;
    return true;
}

bool AutoPlayer::TapButton(eng::Engine& engine, const std::string& label) {
    for (BaseAssets::ButtonScript* b : engine.FindObjectsOfType<BaseAssets::ButtonScript>())
        if (b->buttonText == label && TapObject(engine, *b)) return true;
    return false;
}

bool AutoPlayer::BuyUpgrade(eng::Engine& engine) {
    BaseAssets::UpgradeButton* cheapest = nullptr;
    for (BaseAssets::UpgradeButton* u : engine.FindObjectsOfType<BaseAssets::UpgradeButton>()) {
        if (!u->data || !u->data->afford() || !u->object().GetComponent<BaseAssets::ButtonScript>()) continue;
        if (!cheapest || u->data->cost() < cheapest->data->cost()) cheapest = u;
    }
    if (!cheapest) return false;
    // While the last tap cools down, the purchase waits (and PLAY with it).
    if (engine.time().unscaledTime < nextTap_) return true;
    return TapObject(engine, *cheapest->object().GetComponent<BaseAssets::ButtonScript>());
}

void AutoPlayer::StartRecord(eng::Engine& engine) {
    record_ = Record{};
    record_.open = true;
    record_.level = BaseAssets::BA::Level() + 1;
    record_.scene = engine.activeScene().buildIndex;
    record_.houseIndex = BaseAssets::BA::SaveData.houseIndex;
    record_.loop = BaseAssets::BA::SaveData.firstLoopCompleted;
    record_.start = engine.time().unscaledTime;
    if (const House* house = House::Instance()) {
        record_.house = house->object().name;
        record_.builtBefore = house->BuildPercent();
        record_.housePieces = house->totalPieceCount;
        for (int k = 1; k < 6; ++k) record_.needsBefore[k] = float(house->TotalNeeds().Count(Value::Type(k)));
    }
    if (ValueManager* values = ValueManager::Instance()) {
        for (int k = 0; k < 6; ++k)
            if (const Value::Data* d = values->GetData(Value::Type(k))) {
                record_.haveBefore[k] = d->current;
                record_.earnedBefore[k] = d->earned;
                record_.spentBefore[k] = d->spend;
            }
        // What the menu spent before the run started went on upgrades.
        if (const Value::Data* d = values->GetData(Value::Type::Money)) spentOnUpgrades_ = -d->spend;
    }
}

void AutoPlayer::EndRecord(bool won) {
    if (!record_.open || record_.ended) return;
    record_.ended = true;
    record_.result = won ? "won" : "lost";
    record_.seconds = eng::Engine::Current().time().unscaledTime - record_.start;
    const House* house = House::Instance();
    const ValueManager* values = ValueManager::Instance();
    if (house) record_.builtAfter = house->BuildPercent();
    // What the house lacked when it stopped: the pieces left of each material beyond the counter.
    for (int k = 1; k < 6 && house && values; ++k)
        record_.shortAtEnd[k] = std::max(0.0f, float(house->TotalNeeds().Count(Value::Type(k))) -
                                                   std::max(0.0f, values->GetCurrent(Value::Type(k))));
}

void AutoPlayer::WriteRecord(const std::string& result) {
    if (!record_.open) return;
    record_.open = false;
    if (options_.report.empty() || !report_) return;
    using nlohmann::json;
    json line = json::object();
    line["level"] = record_.level;
    line["scene"] = record_.scene;
    line["house"] = record_.house;
    line["houseIndex"] = record_.houseIndex;
    line["loop"] = record_.loop;
    line["result"] = result;
    line["seconds"] = std::round(record_.seconds * 100) / 100;
    line["builtBefore"] = record_.builtBefore;
    line["builtAfter"] = record_.builtAfter;
    line["housePieces"] = record_.housePieces;
    json have = json::object(), earned = json::object(), spent = json::object(), needs = json::object(),
         lacking = json::object(), end = json::object();
    const ValueManager* values = ValueManager::Instance();
    for (int k = 0; k < 6; ++k) {
        const Value::Data* d = values ? const_cast<ValueManager*>(values)->GetData(Value::Type(k)) : nullptr;
        have[kValueNames[k]] = record_.haveBefore[k];
        earned[kValueNames[k]] = d ? d->earned - record_.earnedBefore[k] : 0.0f;
        spent[kValueNames[k]] = d ? record_.spentBefore[k] - d->spend : 0.0f;  // spend counts down
        end[kValueNames[k]] = d ? d->current : 0.0f;
        if (k > 0) needs[kValueNames[k]] = record_.needsBefore[k];
        if (k > 0 && record_.shortAtEnd[k] > 0) lacking[kValueNames[k]] = record_.shortAtEnd[k];
    }
    line["have"] = have;          // the counters when the run started
    line["earned"] = earned;      // earned during the run and the house
    line["spent"] = spent;        // spent by the house (money: nothing, its pieces pay)
    line["end"] = end;            // the counters when the end panel was left
    line["houseNeeds"] = needs;   // the pieces of each material the house still needed at the start
    line["short"] = lacking;      // a lost house: what it lacked
    line["upgradeSpent"] = spentOnUpgrades_;
    json upgrades = json::object();
    if (const auto* manager = BaseAssets::UpgradeManager::Instance())
        for (const BaseAssets::UpgradeData* u : manager->upgradeDatas) {
            const auto was = menuLevels_.find(u->saveName);
            upgrades[u->saveName] = {{"level", u->level},
                                     {"bought", was == menuLevels_.end() ? 0 : u->level - was->second},
                                     {"cost", u->cost()}};
        }
    line["upgrades"] = upgrades;
    line["hammer"] = {{"year", record_.hammerYear},
                      {"power", record_.hammerPower},
                      {"fireRate", record_.hammerFireRate},
                      {"range", record_.hammerRange}};
    report_ << line.dump() << "\n";
    report_.flush();
}

std::vector<SeenThing> AutoPlayer::Look(float px, float pz) const {
    std::vector<SeenThing> seen;
    auto add = [&](const eng::Object& o, float halfWidth, float worth) {
        const Vec3 p = o.transform().position();
        seen.push_back({p.x, halfWidth, p.z - pz, worth});
    };
    // One walk of the scenes for every kind the player looks out for (a walk per kind was most of
    // the look's time), each kind still in hierarchy order. Which of the kinds a reflected class is
    // is remembered per class, so most objects (with no such component) cost a look-up per component.
    std::vector<Gate*> gates;
    std::vector<Source*> sources;
    std::vector<MultiYearPart*> lanes;
    std::vector<DamageOnTouch*> damages;
    std::vector<ForceBackOnTouch*> pushers;
    enum : int8_t { kGate = 1, kSource = 2, kLane = 4, kDamage = 8, kPusher = 16, kKnown = 32 };
    struct LookedFor {};  // the type slot of the kinds' bits
    const int slot = eng::TypeSlot<LookedFor>();
    auto kindsOf = [](eng::Component* c) {
        int8_t k = kKnown;
        if (eng::Object::As<Gate>(c)) k |= kGate;
        if (eng::Object::As<Source>(c)) k |= kSource;
        if (eng::Object::As<MultiYearPart>(c)) k |= kLane;
        if (eng::Object::As<DamageOnTouch>(c)) k |= kDamage;
        if (eng::Object::As<ForceBackOnTouch>(c)) k |= kPusher;
        return k;
    };
    eng::Engine::Current().ForEachObject(false, [&](const eng::Object& o) {
        int8_t kinds = 0;
        for (const auto& owned : o.components()) {
            eng::Component* c = owned.get();
            if (!c) continue;
            if (const eng::ClassInfo* info = c->GetClass()) {
                // kindsOf's own finds may grow the class's table, so the slot is looked up again
                // to store the answer rather than held across that call.
                int8_t known = info->KnownIsA(slot);
                if (known == 0) info->KnownIsA(slot) = known = kindsOf(c);
                kinds |= known;
            } else {
                kinds |= kindsOf(c);
            }
        }
        // The finds themselves (which skip destroyed components) only where one of the kinds is.
        if (kinds & kGate) o.GetComponents(gates);
        if (kinds & kSource) o.GetComponents(sources);
        if (kinds & kLane) o.GetComponents(lanes);
        if (kinds & kDamage) o.GetComponents(damages);
        if (kinds & kPusher) o.GetComponents(pushers);
        return true;
    });
    for (const Gate* g : gates) {
        if (g->collected) continue;
        float worth = GateWorth(*g);
        // Planks still stand in front of a good gate: the hammers have to open it first.
        if (g->Locked()) worth = worth > 0 ? worth * 0.5f : worth;
        add(g->object(), HalfWidth(g->object(), 1.5f), worth);
    }
    // The house's needs decide which materials are worth striking, most those the counters show
    // short of what the house still needs; without a house every material counts a little.
    const House* house = House::Instance();
    const ValueManager* values = ValueManager::Instance();
    for (const Source* s : sources) {
        if (s->currentVolume <= 0) continue;
        float worth = 1.0f;
        if (house) {
            const Value::Type type = HousePiece::ValueTypeOf(s->PieceType());
            const float need = float(house->TotalNeeds().Count(type));
            const float have = values ? values->GetCurrent(type) : 0.0f;
            worth = need <= 0 ? 0.3f : have >= need ? 1.0f : 4.0f + 8.0f * (need - have) / need;
        }
        // Hammers fly straight ahead: line up with the source, not beside it; but one still
        // standing right ahead is a wall to step round.
        const float ahead = s->transform().position().z - pz;
        add(s->object(), 0.6f, ahead < 2.5f ? -6.0f : worth);
    }
    for (const MultiYearPart* lane : lanes)
        add(lane->object(), HalfWidth(lane->object(), 1.0f), lane->activated ? 8.0f : -1.0f);
    for (const DamageOnTouch* d : damages)
        add(d->object(), HalfWidth(d->object(), 1.2f) + 0.4f, -25.0f);
    for (const ForceBackOnTouch* f : pushers)
        add(f->object(), HalfWidth(f->object(), 1.2f) + 0.4f, -25.0f);
    (void)px;
    return seen;
}

void AutoPlayer::Steer(eng::Engine& engine) {
    PlayerManager* pm = PlayerManager::Instance();
    SlideMovement* slide = pm ? pm->GetSlideMovement() : nullptr;
    const GameManager* gm = GameManager::Instance();
    const Vec2 rest{float(engine.screenWidth) * 0.5f, float(engine.screenHeight) * 0.3f};
    if (!slide || (gm && gm->finished)) {
        // Past the finish: keep the finger down and still, so the house places its pieces.
        if (!fingerDown_) Press(engine, rest);
        return;
    }
    if (!fingerDown_) {
        Press(engine, rest);
        return;
    }
    const Vec3 p = slide->transform().position();
    LaneChoice choice;
    choice.minX = slide->sideLimits.x;
    choice.maxX = slide->sideLimits.y;
    const float target = ChooseLane(Look(p.x, p.z), p.x, choice);
    // A drag of one pixel slides the character by this much (the game's own drag scale).
    const float perPixel = DeltaScript::mulX * DeltaScript::sens * slide->sensitivity;
    if (perPixel <= 0) return;
    const float maxStep = 12.0f * engine.time().deltaTime;  // a quick but human swipe, in metres
    const float move = std::clamp(target - p.x, -maxStep, maxStep);
    if (std::abs(move) < 0.01f) return;
    const float nextX = finger_.x + move / perPixel;
    // The finger lifts and comes down again at the middle before it would leave the screen.
    if (nextX < float(engine.screenWidth) * 0.1f || nextX > float(engine.screenWidth) * 0.9f) {
        Release(engine);
        return;
    }
    Move(engine, {nextX, finger_.y});
}

void AutoPlayer::BeforeFrame(eng::Engine& engine) {
    if (finished_) return;
    if (tapping_) {  // the second half of a tap: lift where it went down
        Release(engine);
        tapping_ = false;
        return;
    }
    const BaseAssets::BA::GameStatus status = BaseAssets::BA::gameStatus;
    const float now = engine.time().unscaledTime;
    if (int(status) != statusSeen_) {
        if (status == BaseAssets::BA::GameStatus::Playing) StartRecord(engine);
        if (status == BaseAssets::BA::GameStatus::Win || status == BaseAssets::BA::GameStatus::Lose) {
            EndRecord(status == BaseAssets::BA::GameStatus::Win);
            ++levelsFinished_;
            // The soak script follows the run by these lines.
            eng::Log::Info("Autoplay: level " + std::to_string(levelsFinished_) + " finished, " +
                           (status == BaseAssets::BA::GameStatus::Win ? "won" : "lost"));
        }
        if (status == BaseAssets::BA::GameStatus::Start) {
            levelStart_ = now;
            menuLevels_ = UpgradeLevels();
        }
        statusSeen_ = int(status);
    }
    if (now - levelStart_ > levelTimeLimit) {
        Release(engine);
        record_.seconds = now - record_.start;
        WriteRecord("stuck");
        Fail("level " + std::to_string(BaseAssets::BA::Level() + 1) + " did not end within " +
             std::to_string(int(levelTimeLimit)) + " s");
        eng::Log::Error("Autoplay: " + failure_);
        return;
    }
    switch (status) {
        case BaseAssets::BA::GameStatus::Start:
            Release(engine);
            if (options_.buyUpgrades && BuyUpgrade(engine)) break;
            TapButton(engine, "PLAY");
            break;
        case BaseAssets::BA::GameStatus::Playing:
            if (const HammerManager* hammers = HammerManager::Instance();
                hammers && !(GameManager::Instance() && GameManager::Instance()->finished)) {
                // The hammer the run reached by the finish.
                record_.hammerYear = hammers->year;
                record_.hammerPower = hammers->power;
                record_.hammerFireRate = hammers->fireRate;
                record_.hammerRange = hammers->range;
            }
            Steer(engine);
            break;
        case BaseAssets::BA::GameStatus::Win:
        case BaseAssets::BA::GameStatus::Lose:
            if (fingerDown_) {
                Release(engine);
                break;
            }
            // The end panel shows once the level is saved; that ends a counted level.
            if (options_.levels > 0 && levelsFinished_ >= options_.levels) {
                for (BaseAssets::ButtonScript* b : engine.FindObjectsOfType<BaseAssets::ButtonScript>())
                    if (b->isActiveAndEnabled() && (b->buttonText == "CONTINUE" || b->buttonText == "NEXT LEVEL"))
                        finished_ = true;
                if (finished_) WriteRecord(record_.result);
                break;
            }
            if (TapButton(engine, status == BaseAssets::BA::GameStatus::Win ? "CONTINUE" : "NEXT LEVEL"))
                WriteRecord(record_.result);
            break;
        case BaseAssets::BA::GameStatus::Load:
            break;
    }
}
