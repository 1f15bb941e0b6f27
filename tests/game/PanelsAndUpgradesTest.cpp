// Panel sets, the fade's timing and upgrade prices, values and followers.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/frame/Economy.h"
#include "game/frame/FadeScript.h"
#include "game/frame/PanelManager.h"
#include "game/frame/UpgradeButton.h"
#include "game/frame/UpgradeManager.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using BaseAssets::PanelType;
using gametest::FrameTest;

namespace {

class PanelsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        root = Build(R"({"name": "Canvas", "children": [
            {"name": "Menu", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "menu"}}]},
            {"name": "Game", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "game"}}]},
            {"name": "Win", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "win"}}]},
            {"name": "Stats", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "stats"}}]},
            {"name": "Dev", "active": false, "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "dev"}}]},
            {"name": "Always", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "alwaysOpen"}}]},
            {"name": "Group", "children": [
              {"name": "Manager", "components": [{"type": "PanelManager"}]},
              {"name": "Menu2", "components": [{"type": "PanelTypeHolder", "fields": {"panelType": "menu"}}]}]}
        ]})");
        panels = BaseAssets::PanelManager::manager();
    }
    // Lists the active panels in tree order, each name followed by a space, which is why the
    // expected strings end in one. Group is left out because it is a container and not a panel.
    // Its nested Menu2 is looked up separately and comes last.
    std::string Shown() const {
        std::string s;
        for (const auto& c : root->children())
            if (c->activeSelf() && c->name != "Group") s += c->name + " ";
        if (root->FindChild("Group/Menu2")->activeSelf()) s += "Menu2 ";
        return s;
    }
    eng::Object* root = nullptr;
    BaseAssets::PanelManager* panels = nullptr;
};

TEST_F(PanelsTest, SetsShowTheFirstPanelOfEachTypeAndLeaveDevAlone) {
    ASSERT_NE(panels, nullptr);
    // Six panels lie directly under the canvas and one inside Group. The count of 7 shows that the
    // search also takes in the inactive Dev and the nested Menu2.
    EXPECT_EQ(panels->allPanels.size(), 7u);
    // The menu set is open as soon as the scene is built, with no frame stepped. Menu2 has the
    // same type as Menu but comes later in the tree, so it stays hidden.
    EXPECT_EQ(Shown(), "Menu Stats Always ");
    panels->GamePanel();
    EXPECT_EQ(Shown(), "Game Stats Always ");
    // Dev is switched on by hand and must keep that state through both calls below. DisableAll
    // does close Always, and MenuPanel opens it again.
    root->FindChild("Dev")->SetActive(true);
    panels->DisableAll();
    EXPECT_EQ(Shown(), "Dev ");
    panels->MenuPanel();
    EXPECT_EQ(Shown(), "Menu Stats Dev Always ");
}

TEST_F(PanelsTest, AMissingPanelIsNamedAndTheRestOfTheSetShown) {
    panels->SettingsPanel();
    EXPECT_TRUE(Logged("Panel not found: settings"));
    // The missing panel does not abort the switch: the old set is closed and Always is shown.
    // Stats does not belong to the settings set.
    EXPECT_EQ(Shown(), "Always ");
    BA::Settings->debugs = false;  // the warning does not depend on the debug switch
    eng::Log::Clear();
    panels->Activate(PanelType::lose, true);
    EXPECT_TRUE(Logged("Panel not found: lose"));
}

TEST_F(PanelsTest, EndPanelsWaitForThePublisher) {
    engine.Step(0.02f);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Start);
    BA::GamePlay();
    EXPECT_EQ(Shown(), "Game Stats Always ");
    BA::GameEnd(true, 0, false);
    // GameEnd does not open the end panel itself. The game set stays up until the next frame, when
    // the publisher lets the game go on.
    EXPECT_EQ(Shown(), "Game Stats Always ");
    engine.Step(0.02f);
    EXPECT_EQ(Shown(), "Win Always ");
    EXPECT_NE(SdkCalls().find(R"("call":"LevelCompleted","extra":"")"), std::string::npos);
}

TEST_F(PanelsTest, PlayStartsTheRunOnlyWhenThePublisherContinues) {
    engine.Step(0.02f);
    panels->PlayGame();
    // PlayGame asks the publisher first, so the status is still Start when it returns and becomes
    // Playing in the following frame. Code placed directly after PlayGame must not count on a
    // running game.
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Start);
    engine.Step(0.02f);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Playing);
    EXPECT_NE(SdkCalls().find(R"("call":"LevelStarted","extra":"","frame":1,"level":1)"), std::string::npos);
}

using FadeTest = FrameTest;

TEST_F(FadeTest, FinishesOnTheNineteenthStepOfTwoHundredths) {
    // The fixed step gets the length of the frames stepped below, so frames and fixed steps count
    // alike and 19 has one meaning.
    engine.time().fixedDeltaTime = 0.02f;
    eng::Object* o = engine.CreateObject("Fade");
    auto* fade = o->AddComponent<BaseAssets::FadeScript>();
    engine.Step(0.02f);  // first tick: a fade in from black begins, then its first step runs
    ASSERT_TRUE(fade->animate);
    EXPECT_FALSE(fade->colorFrom.a == 0);
    int steps = 0, done = 0;
    // The opening fade is still running here. The new one replaces it at once: the shown alpha is
    // back at 0 before a frame is stepped, and blocking is already set.
    BaseAssets::FadeScript::StartFade(true, [&] { ++done; });
    EXPECT_TRUE(fade->blocking);
    EXPECT_EQ(fade->shownColor.a, 0);
    // The bound of 40 ends the loop if the callback never comes, so a broken fade fails the checks
    // below and does not hang the test.
    while (!done && steps < 40) {
        engine.Step(0.02f);
        ++steps;
    }
    EXPECT_EQ(steps, 19);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade->animate);
    EXPECT_FALSE(fade->blocking);
    EXPECT_EQ(fade->shownColor.a, 1);  // stays black until the scene is replaced
    engine.time().timeScale = 0;       // a fade stalls while the game is paused
    BaseAssets::FadeScript::StartFade(false, nullptr);
    // Thirty frames are more than the 19 a fade needs at normal speed, so a fade that ignored the
    // time scale would be finished by now.
    for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    engine.time().timeScale = 1;
    EXPECT_TRUE(fade->animate);
}

// Upgrades.
class Wallet : public BaseAssets::Economy {
public:
    float money = 0;
    // Money is the one value this wallet holds; other types answer -1.
    float GetCurrent(Value::Type type) const override { return type == Value::Type::Money ? money : -1; }
    // A purchase arrives here as a negative amount. The changed list is not invoked, so a test
    // that needs listeners to hear of new money has to invoke it.
    void UpdateValue(Value::Type type, float amount) override {
        if (type == Value::Type::Money) money += amount;
    }
    void WriteLiveValues() override {}
    BaseAssets::CallbackList<>& Changed() override { return changed; }
    BaseAssets::CallbackList<> changed;
};

TEST(UpgradePrice, RoundsDownByZeroDigits) {
    BaseAssets::UpgradeData u;
    u.startCost = 100;
    u.costIncrement = 55.5f;
    u.costIncrementCurve = eng::AnimationCurve::Constant(0, 1, 1);
    struct Case {
        int zeroDigits, level, cost;
    } cases[] = {{1, 0, 100}, {1, 1, 150},  {1, 2, 210}, {1, 3, 260}, {0, 1, 155},
                 {0, 3, 265}, {-2, 3, 265}, {3, 3, 240}, {2, 1, 140}, {10, 3, 200}};
    // The price is the start cost plus a whole 55 per level, cut down to a multiple of 10 x
    // zeroDigits, not of a power of ten. Level 3 costs 100 + 3 x 55 = 265: with 1 that gives 260,
    // with 3 (multiples of 30) 240, with 10 (multiples of 100) 200. Zero and negative digits leave
    // 265 as it is.
    for (const auto& c : cases) {
        u.zeroDigits = c.zeroDigits;
        u.level = c.level;
        EXPECT_EQ(u.cost(), c.cost) << c.zeroDigits << " " << c.level;
    }
}

TEST(UpgradeValue, SumsCurvedIncrementsAtLevelOverMaxLevel) {
    BaseAssets::UpgradeData u;
    u.startValue = 3;
    u.valueIncrement = 2;
    u.maxLevel = 4;
    u.valueIncrementCurve = eng::AnimationCurve::Linear(0, 1, 1, 2);  // 1 at 0, 2 at 1
    u.level = 0;
    EXPECT_FLOAT_EQ(u.value(), 3);
    // With maxLevel 4 the curve is read at 0/4, 1/4 and 2/4, the levels climbed from and not the
    // level reached. Level 3 thus adds 2 x 3.75 = 7.5 to the start value of 3.
    u.level = 3;  // 3 + 2 * (1 + 1.25 + 1.5)
    EXPECT_FLOAT_EQ(u.value(), 10.5f);
    // Each level's price increment is cut to a whole number by itself.
    u.startCost = 10;
    u.costIncrement = 1.5f;
    u.costIncrementCurve = eng::AnimationCurve::Constant(0, 1, 1);
    // Each increment of 1.5 is cut to 1, so three levels give 10 + 3 = 13. Cutting the sum of 4.5
    // once would give 14.
    EXPECT_EQ(u.cost(), 13);
}

class UpgradesTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        BaseAssets::Economy::Set(&wallet);
        gametest::WriteFile(gametest::TestRoot() / "assets/UI/TestUpgradeButton.json",
                            R"({"template": {"name": "Upgrade", "components": [{"type": "UpgradeButton"}]}})");
        // The entries cover the cases the tests need: Power with rounded prices, Range without
        // rounding, Year tied to Power's level through levelReference, and a second Power whose
        // name is already taken.
        gametest::WriteFile(gametest::TestRoot() / "assets/UpgradeSettings.json",
                            R"({"type": "UpgradeSettings", "fields": {"upgrades": [
            {"saveName": "Power", "header": "POWER", "levelHeader": "LVL ", "maxLevel": 10, "startValue": 1,
             "valueIncrement": 1, "valueIncrementCurve": [[0, 1], [1, 1]], "startCost": 100, "costIncrement": 50,
             "zeroDigits": 1, "costIncrementCurve": [[0, 1], [1, 1]]},
            {"saveName": "Range", "header": "RANGE", "levelHeader": "LVL ", "maxLevel": 10, "startValue": 10,
             "valueIncrement": 0.5, "valueIncrementCurve": [[0, 1], [1, 1]], "startCost": 80, "costIncrement": 20,
             "costIncrementCurve": [[0, 1], [1, 1]]},
            {"saveName": "Year", "levelReference": "Power", "maxLevel": 10, "startValue": 1980,
             "valueIncrement": 1, "valueIncrementCurve": [[0, 1], [1, 1]], "startCost": 0, "costIncrement": 0,
             "costIncrementCurve": [[0, 1], [1, 1]]},
            {"saveName": "Power", "header": "DUPLICATE"}
        ]}})");
    }
    // The wallet is a member of this fixture and Economy was handed its address, so it must be
    // withdrawn before the fixture is destroyed.
    void TearDown() override { BaseAssets::Economy::Clear(&wallet); }
    // Building the scene reads the settings asset and the saved levels, so a test must change
    // either of them before calling this.
    BaseAssets::UpgradeManager* MakeManager() {
        Build(
            R"({"name": "Upgrades", "components": [{"type": "UpgradeManager", "fields": {"buttonTemplate": "UI/TestUpgradeButton"}}],
                  "children": [{"name": "Buttons"}]})");
        return BaseAssets::UpgradeManager::Instance();
    }
    Wallet wallet;
};

TEST_F(UpgradesTest, AMissingOrBrokenUpgradeSettingsAssetIsAContentError) {
    gametest::WriteFile(gametest::TestRoot() / "assets/UpgradeSettings.json",
                        R"({"type": "UpgradeSettings", "fields": {"upgrades": [{"maxLevel": "ten"}]}})");
    // The asset may have been loaded before. Without clearing the cache the manager could get the
    // earlier copy and not the file just written or removed.
    eng::Assets::ClearCache();
    EXPECT_THROW(MakeManager(), eng::ContentError);
    std::filesystem::remove(gametest::TestRoot() / "assets/UpgradeSettings.json");
    eng::Assets::ClearCache();
    EXPECT_THROW(MakeManager(), eng::ContentError);
}

TEST_F(UpgradesTest, FollowersHaveNoButtonPayNothingAndRiseWithTheirLeader) {
    BA::SaveData.upgradeData["Power"] = 2;
    BA::SaveData.upgradeData["Year"] = 7;  // a follower takes its leader's level
    auto* m = MakeManager();
    ASSERT_NE(m, nullptr);
    // Four entries are in the asset, and the second Power is dropped, which leaves three. Year has
    // data but no button, hence the two buttons below.
    EXPECT_EQ(m->upgradeDatas.size(), 3u);
    ASSERT_EQ(m->upgradeButtons.size(), 2u);
    EXPECT_EQ(m->GetButton("Year"), nullptr);
    BaseAssets::UpgradeData* year = nullptr;
    ASSERT_TRUE(m->GetUpgrade("Year", year));
    EXPECT_EQ(year->level, 2);
    EXPECT_FLOAT_EQ(m->GetValue("Year"), 1982);

    std::vector<std::string> order;
    BaseAssets::UpgradeData* power = nullptr;
    m->GetUpgrade("Power", power);
    power->OnUpgradeData.Add(
        [&](BaseAssets::UpgradeData& d) { order.push_back("power data, year at " + std::to_string(year->level)); });
    // The two listeners record the order a purchase must keep: followers have risen before the
    // leader's own listeners run, and the button's text is refreshed before the manager announces
    // the upgrade.
    m->OnUpgrade.Add([&] { order.push_back("manager, button shows " + m->GetButton("Power")->shownLevel); });
    wallet.money = 500;
    const int price = power->cost();
    EXPECT_EQ(price, 200);
    m->GetButton("Power")->OnClick();
    // The price charged is that of the level before the purchase, 100 + 2 x 50 = 200, not the 250
    // asked at level 3. Year rises along with Power and costs nothing.
    EXPECT_EQ(wallet.money, 300);
    EXPECT_EQ(power->level, 3);
    EXPECT_EQ(year->level, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"power data, year at 3", "manager, button shows LVL 4"}));
}

TEST_F(UpgradesTest, APurchaseThatCannotBePaidChangesNothing) {
    auto* m = MakeManager();
    // One short of Range's start price of 80, the closest a purchase can come and still be
    // refused.
    wallet.money = 79;
    m->GetButton("Range")->OnClick();
    EXPECT_TRUE(Logged("Not enought money"));
    BaseAssets::UpgradeData* range = nullptr;
    m->GetUpgrade("Range", range);
    EXPECT_EQ(range->level, 0);
    EXPECT_EQ(wallet.money, 79);
}

TEST_F(UpgradesTest, NewButtonsShowLevelOneAndTheStartPrice) {
    auto* m = MakeManager();
    engine.Step(0.02f);
    auto* b = m->GetButton("Power");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->shownHeader, "POWER");
    // Levels count from 0 inside and from 1 on the card.
    EXPECT_EQ(b->shownLevel, "LVL 1");
    EXPECT_EQ(b->shownCost, "100");
    EXPECT_EQ(m->upgradeButtons[0]->object().parent()->name, "Buttons");
}

TEST_F(UpgradesTest, CardsRefreshWhenTheValueStoreAnnouncesAChange) {
    std::filesystem::create_directories(gametest::TestRoot() / "assets/Sprites");
    for (const char* png : {"coin", "locked"})
        std::filesystem::copy_file(
            std::filesystem::path(LL_SOURCE_DIR) / "assets/Sprites" / (std::string(png) + ".png"),
            gametest::TestRoot() / "assets/Sprites" / (std::string(png) + ".png"),
            std::filesystem::copy_options::overwrite_existing);
    gametest::WriteFile(gametest::TestRoot() / "assets/UpgradeSettings.json",
                        R"({"type": "UpgradeSettings", "fields": {"upgrades": [
        {"saveName": "Power", "header": "POWER", "levelHeader": "LVL ", "maxLevel": 10, "startCost": 100,
         "icon": "Sprites/coin", "iconCantAfford": "Sprites/locked"}]}})");
    eng::Assets::ClearCache();
    auto* m = MakeManager();
    engine.Step(0.02f);
    auto* b = m->GetButton("Power");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->data->icon && b->data->iconCantAfford);
    // The wallet is empty and the price is 100, so the card starts with the icon for an upgrade
    // that can't be afforded.
    EXPECT_EQ(b->shownIcon.asset, b->data->iconCantAfford.asset);
    wallet.money = 150;  // earned during the run, no purchase since
    wallet.changed.Invoke();
    // No frame is stepped in between: the card has to redraw within the Invoke call.
    EXPECT_EQ(b->shownIcon.asset, b->data->icon.asset);
}

TEST_F(UpgradesTest, LookupsOfUnknownNamesLeaveTheCallersValue) {
    auto* m = MakeManager();
    int i = 42;
    float f = 4.5f;
    // The forms with an output argument write to it only when the name is found, so a caller can
    // preset a default. The form that returns its result has no such default and gives 0.
    m->GetValue("Nope", i);
    m->GetValue("Nope", f);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(f, 4.5f);
    EXPECT_EQ(m->GetValue("Nope"), 0);
    BaseAssets::UpgradeData* none = nullptr;
    EXPECT_FALSE(m->GetUpgrade("Nope", none));
    m->GetValue("Range", i);
    EXPECT_EQ(i, 10);
}

TEST_F(UpgradesTest, LevelsReachTheRecordThroughOnEnd) {
    auto* m = MakeManager();
    wallet.money = 1000;
    m->GetButton("Range")->OnClick();
    // A purchase changes the manager's data alone. The record is filled when onEnd runs, so a
    // level read from SaveData before that is out of date.
    EXPECT_TRUE(BA::SaveData.upgradeData.empty());
    BA::onEnd.Invoke();
    ASSERT_NE(BA::SaveData.upgradeData.Find("Range"), nullptr);
    EXPECT_EQ(*BA::SaveData.upgradeData.Find("Range"), 1);
    // Followers are written too, with their leader's level: Power was not bought, so Year is saved
    // as 0.
    EXPECT_EQ(*BA::SaveData.upgradeData.Find("Year"), 0);
}

}  // namespace
