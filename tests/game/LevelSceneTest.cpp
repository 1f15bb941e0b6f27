// The shipped level scene as a player meets it: every button's text fits its button and the end
// panels' buttons say what they do.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/ButtonScript.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

class LevelSceneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        eng::Assets::SetRoot(LL_ASSETS_DIR);
        engine.SetBuildList({"Scenes/Loading", "Scenes/Level"});
        engine.LoadSceneFile("Scenes/Level", 1);
        engine.FlushLoads();
    }
    void TearDown() override { eng::Assets::SetRoot(gametest::TestRoot() / "assets"); }
};

TEST_F(LevelSceneTest, EveryButtonTextFitsItsButton) {
    int checked = 0;
    for (BaseAssets::ButtonScript* button : engine.FindObjectsOfType<BaseAssets::ButtonScript>(true)) {
        eng::Object* label = button->object().FindChild("pivot/text");
        auto* rect = button->GetComponent<eng::RectTransform>();
        ASSERT_TRUE(label && rect) << button->object().name;
        auto* text = label->GetComponent<eng::Text>();
        ASSERT_NE(text, nullptr) << button->object().name;
        ASSERT_EQ(rect->anchorMin, rect->anchorMax) << button->object().name << ": a button of fixed size";
        text->SetText(button->buttonText);
        // A little room is kept on both sides for the rounded ends.
        EXPECT_LE(text->preferredWidth(), rect->sizeDelta->x - 16)
            << button->object().name << ": \"" << button->buttonText << "\" is wider than its button";
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST_F(LevelSceneTest, TheLosePanelDoesNotOfferToPlayTheSameLevelAgain) {
    // Every finished run advances the level, so a loss cannot be retried.
    for (BaseAssets::ButtonScript* button : engine.FindObjectsOfType<BaseAssets::ButtonScript>(true)) {
        const std::string& text = button->buttonText;
        EXPECT_EQ(text.find("RETRY"), std::string::npos) << button->object().name;
        EXPECT_EQ(text.find("TRY AGAIN"), std::string::npos) << button->object().name;
    }
    for (eng::Text* label : engine.FindObjectsOfType<eng::Text>(true)) {
        EXPECT_EQ(label->text->find("RETRY"), std::string::npos) << label->object().name;
        EXPECT_EQ(label->text->find("TRY AGAIN"), std::string::npos) << label->object().name;
    }
}

}  // namespace
