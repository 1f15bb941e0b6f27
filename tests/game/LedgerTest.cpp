// The site's resource ledger: the stock, capped by what the building requires; the requirement
// counted from the floors; prices; the holder's saved state.
#include "SiteFixture.h"
#include "game/construction/ResourcePrice.h"

namespace sitetest {
namespace {

using Pellwick::ResourceManager;
using Pellwick::ResourceValue;

// Checks the static ResourceManager against the requirement kept by a ConstructionDataHolder. Most
// tests write the required amounts and the stock directly, make one ledger call and read both
// sides back. One test builds a whole site instead, so that the requirement is counted from its
// floors. The rest cover saving and restoring the holder's map, and price lists.
class LedgerTest : public SiteTest {
protected:
    // Builds the holder on first use and keeps it for the rest of the test, so a test that never
    // asks for it runs without one.
    ConstructionDataHolder& Holder() {
        if (!holder_) holder_ = Build(R"({"name":"Holder","components":[{"type":"ConstructionDataHolder"}]})");
        return *holder_->GetComponent<ConstructionDataHolder>();
    }
    // Writes straight into the holder's map, bypassing the count from the floors.
    void Require(ResourceType kind, float amount) { Holder()._requiredResourcesDict[kind] = amount; }

private:
    eng::Object* holder_ = nullptr;
};

// No holder is built here: reading the stock must work without one.
TEST_F(LedgerTest, TheFirstReadGivesSixKindsAtZeroAndNothingCollected) {
    const auto& stock = ResourceManager::ResourceDict();
    ASSERT_EQ(stock.size(), 6u);
    for (const auto& [kind, amount] : stock) EXPECT_EQ(amount, 0) << Pellwick::ResourceTypeName(kind);
    EXPECT_FALSE(ResourceManager::IsAnyResourceCollected());
}

TEST_F(LedgerTest, AddingIsCappedByWhatIsStillRequired) {
    struct Case {
        float required, stock, add, expected;
    };
    // The result is the smaller of stock plus added amount and the requirement: 7 + 5 gives 12 and
    // is cut to 10, while 7 + 2.5 stays 9.5. A stock already above the requirement is pulled down
    // too, 12 + 1 becoming 10.
    const Case cases[] = {
        {10, 7, 3, 10}, {10, 7, 5, 10}, {10, 7, 2.5f, 9.5f}, {10, 12, 1, 10}, {10, 0, 0, 0}, {0.3f, 0.1f, 0.2f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " required, " << c.stock << " in stock, add " << c.add);
        // The rows share one ledger, so both the requirement and the stock are set afresh before
        // each add.
        Require(ResourceType::Glass, c.required);
        Stock(ResourceType::Glass, c.stock);
        ResourceManager::AddResource({ResourceValue(ResourceType::Glass, c.add)}, nullptr);
        EXPECT_FLOAT_EQ(StockOf(ResourceType::Glass), c.expected);
    }
}

TEST_F(LedgerTest, OnlyAPositiveAmountCountsAsCollected) {
    Require(ResourceType::Wood, 5);
    // The zero comes first because a positive amount would already make the later check true.
    ResourceManager::AddResource({ResourceValue(ResourceType::Wood, 0)}, nullptr);
    EXPECT_FALSE(ResourceManager::IsAnyResourceCollected());
    ResourceManager::AddResource({ResourceValue(ResourceType::Wood, 0.5f)}, nullptr);
    EXPECT_TRUE(ResourceManager::IsAnyResourceCollected());
}

TEST_F(LedgerTest, AKindTheHolderDoesNotKnowIsRefusedAndTheRestAdded) {
    // Removing the entry differs from requiring zero: the kind is then unknown to the holder.
    // Metal is listed before Stone to show that a refused entry does not stop the ones after it.
    Holder()._requiredResourcesDict.Remove(ResourceType::Metal);
    Require(ResourceType::Stone, 4);
    ResourceManager::AddResource({ResourceValue(ResourceType::Metal, 2), ResourceValue(ResourceType::Stone, 3)},
                                 nullptr);
    EXPECT_EQ(StockOf(ResourceType::Metal), 0);
    EXPECT_EQ(StockOf(ResourceType::Stone), 3);
    EXPECT_TRUE(Logged("ResourceManager.AddResource: the site requires no Metal"));
}

// The stock stops at 0 instead of going to -1, yet the requirement still drops from 5 to 4.
TEST_F(LedgerTest, RemovingFromAnEmptyStockStillLowersTheRequirement) {
    Require(ResourceType::Brick, 5);
    ResourceManager::RemoveResource(ResourceValue(ResourceType::Brick, 1));
    EXPECT_EQ(StockOf(ResourceType::Brick), 0);
    EXPECT_EQ(*Holder().RequiredResourcesDict().Find(ResourceType::Brick), 4);
}

TEST_F(LedgerTest, CompletionAndProgressFollowTheRequirement) {
    // Zeroes the whole map first, so that the amounts set below are the entire requirement.
    for (ResourceType k : Pellwick::AllResourceTypes) Require(k, 0);
    EXPECT_TRUE(ResourceManager::CheckIfResourcesCompleted());
    EXPECT_EQ(ResourceManager::CalculateProgress(), 1) << "nothing required is complete, not a division by zero";
    Require(ResourceType::Brick, 8);
    Require(ResourceType::Paint, 2);
    Stock(ResourceType::Brick, 4);
    EXPECT_FALSE(ResourceManager::CheckIfResourcesCompleted());
    // Progress is taken over the sum of all kinds: 4 in stock out of 8 + 2 required gives 0.4.
    EXPECT_FLOAT_EQ(ResourceManager::CalculateProgress(), 0.4f);
    Stock(ResourceType::Brick, 8);
    Stock(ResourceType::Paint, 2);
    EXPECT_TRUE(ResourceManager::CheckIfResourcesCompleted());
}

TEST_F(LedgerTest, TheRequirementIsThePieceCountOfTheWholeBuilding) {
    // Editor-set amounts are placeholders: the floors decide.
    BuildSite({{{{"Brick", 4}}}, {{{"Brick", 6}}}, {{{"Paint", 3}}}}, 2, 1, "", R"(,{"type":"ABTest"})");
    // Set before the frames run, so the count from the floors has to overwrite it: Wood ends at 0,
    // not 7. Brick adds up over two floors, 4 + 6 = 10, and with 3 Paint the total is 13.
    ConstructionDataHolder::Instance()->_woodAmount = 7;
    Frames(3);
    const auto& required = ConstructionDataHolder::Instance()->RequiredResourcesDict();
    EXPECT_EQ(*required.Find(ResourceType::Brick), 10);
    EXPECT_EQ(*required.Find(ResourceType::Paint), 3);
    EXPECT_EQ(*required.Find(ResourceType::Wood), 0);
    EXPECT_EQ(Site()._totalResourceCount, 13);
}

TEST_F(LedgerTest, TheHolderSavesItsMapOnlyInTheSavedVariantAndNotAfterAReset) {
    Require(ResourceType::Stone, 6);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Holder().CaptureState())) << "Demolished saves nothing";
    // The variant is static. It stays Saved to the end of the test, so the empty state after
    // ResetData comes from the reset, not from the variant.
    ABTest::BalancingVariant = ABTest::BalancingVariants::Saved;
    auto state = Holder().CaptureState();
    ASSERT_TRUE(std::holds_alternative<ConstructionDataHolderSaveData>(state));
    EXPECT_EQ(*std::get<ConstructionDataHolderSaveData>(state).requiredResourcesDict->Find(ResourceType::Stone), 6);
    Holder().ResetData();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Holder().CaptureState()));
}

TEST_F(LedgerTest, ASavedMapReplacesTheDefaultsAndSurvivesTheRecount) {
    ConstructionDataHolder::RequiredMap saved;
    // A single entry makes the replacement visible: had the saved map been merged into the
    // defaults, the comparison below would find more kinds.
    saved.Add(ResourceType::Brick, 2.5f);
    Holder().RestoreState(ConstructionDataHolderSaveData{saved});
    EXPECT_TRUE(Holder()._isSavedBefore);
    // An empty floor list would count to nothing, so the saved 2.5 survives only if the recount is
    // skipped for a restored map.
    Holder().InitRequiredResources({});
    EXPECT_EQ(Holder().RequiredResourcesDict(), saved);
    Holder().RestoreState(std::monostate{});
    EXPECT_EQ(Holder().RequiredResourcesDict().size(), 6u) << "none brings back the defaults";
}

TEST_F(LedgerTest, PricesInArrayOrderAndAKindPricedTwiceKeepsTheFirst) {
    Pellwick::ResourcePrice price;
    // Paint comes twice: the first price, 10, is kept, 99 is dropped and an error is logged. The
    // result has two entries and starts with Paint, as the array does.
    price._priceTags = {{ResourceType::Paint, 10}, {ResourceType::Brick, 2}, {ResourceType::Paint, 99}};
    const auto prices = price.GetPrices();
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices.begin()->first, ResourceType::Paint);
    EXPECT_EQ(*prices.Find(ResourceType::Paint), 10);
    EXPECT_EQ(eng::Log::Entries().back().level, eng::LogLevel::Error);
}

}  // namespace
}  // namespace sitetest
