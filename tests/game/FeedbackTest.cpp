// The feedback services: pooled particles, sounds behind the player's switch, floating numbers
// and the shared label look.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/common/DamageIndicator.h"
#include "game/common/DamageTextScript.h"
#include "game/common/ParticleManager.h"
#include "game/common/SoundManager.h"
#include "game/common/TextScript.h"

using eng::Vec3;

namespace {

// Parses the JSON, builds the object tree and files it in Assets under the name, so a later
// Assets::Load with that name finds it, as FloatingNumbers does. Malformed JSON throws out of the
// parse and fails the test.
std::shared_ptr<eng::Template> MakeTemplate(const std::string& name, const std::string& json) {
    auto tpl = std::make_shared<eng::Template>();
    tpl->root_ = eng::BuildObject(nlohmann::json::parse(json), name);
    eng::Assets::Put(name, tpl);
    return tpl;
}

// The engine member is built before the constructor body runs, so clearing the log there also
// drops whatever the engine logged while starting. Logged therefore sees only messages of the
// running test.
class Feedback : public ::testing::Test {
protected:
    Feedback() {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
    }
    // Compares the whole message, not a part of it, so a change of wording in a warning has to be
    // made here too.
    bool Logged(const std::string& text) const {
        for (const auto& e : eng::Log::Entries())
            if (e.text == text) return true;
        return false;
    }
    eng::Engine engine;
};

TEST_F(Feedback, ParticlesComeFromTheFirstEntryOfTheirTypeInTurn) {
    // With playOnAwake off, a copy can only be playing because PlayParticle started it. The
    // duration of 5 outlasts the 0.3 s of the three plays, so the first copy is still running when
    // its turn comes again.
    auto hit = MakeTemplate("TestHit", R"({"name": "Hit", "components": [{"type": "ParticleSystem",
        "fields": {"playOnAwake": false, "duration": 5, "rateOverTime": 20}}]})");
    eng::Object* o = engine.CreateObject("Particle Manager");
    auto* pm = o->AddComponent<ParticleManager>();
    ParticleManager::ParticleClass first, second;
    first.particleType = second.particleType = ParticleManager::ParticleType::HammerHit;
    first.particle.asset = second.particle.asset = hit;
    // Two copies against three plays force the pool to wrap. The second entry has a different size
    // so that the two pools cannot be confused.
    first.poolCount = 2;
    second.poolCount = 3;
    pm->particleClasses = {first, second};
    // The classes were filled in after AddComponent, so the pools checked below come into being
    // during this step.
    engine.Step(0.1f);
    ASSERT_EQ(ParticleManager::scr(), pm);
    ASSERT_EQ(pm->particleClasses[0].particles.size(), 2u);
    ASSERT_NE(o->transform().Find("Particles"), nullptr);

    const Vec3 spots[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    std::vector<eng::ParticleSystem*> played;
    for (const Vec3& at : spots) {
        pm->PlayParticle(ParticleManager::ParticleType::HammerHit, at);
        auto& entry = pm->particleClasses[0];
        // The entry's i has already moved on when PlayParticle returns, so the copy just played is
        // one behind it. In a pool of two, one behind and one ahead are the same copy, and adding
        // avoids a negative index: i = 1 gives copy 0. A different poolCount would need a
        // different formula.
        played.push_back(entry.particles[size_t((entry.i + 1) % 2)].get());
        engine.Step(0.1f);
    }
    // Two copies: the third play takes the first copy again, moved and restarted.
    EXPECT_EQ(played[0], played[2]);
    EXPECT_NE(played[0], played[1]);
    EXPECT_EQ(played[2]->transform().position().x, 3);
    EXPECT_TRUE(played[2]->isPlaying());
    // Only one step follows the third play, hence 0.1. A copy that had carried on from its first
    // play would stand at 0.3.
    EXPECT_NEAR(played[2]->time(), 0.1f, 1e-4f);  // started again, not carried on
    // The second entry of the same type is never used.
    for (const auto& h : pm->particleClasses[1].particles) EXPECT_FALSE(h->isPlaying());
    // No entry of a type: nothing happens.
    pm->PlayParticle(ParticleManager::ParticleType::GibletMetal, {0, 0, 0});
}

TEST(ParticleGiblets, PieceTypesPickTheirGiblet) {
    using PT = ParticleManager::ParticleType;
    // Types 0 to 4 each have their own giblet. The last two rows step just outside that range on
    // either side, where wood is the fallback.
    const struct {
        int pieceType;
        PT want;
    } cases[] = {{0, PT::GibletTree},  {1, PT::GibletStone}, {2, PT::GibletGlass}, {3, PT::GibletMetal},
                 {4, PT::GibletBrick}, {5, PT::GibletTree},  {-1, PT::GibletTree}};
    for (const auto& c : cases) EXPECT_EQ(ParticleManager::GibletOf(c.pieceType), c.want) << c.pieceType;
}

TEST_F(Feedback, SoundsFollowThePlayersSwitch) {
    auto clip = std::make_shared<eng::AudioClip>();
    // Samples hold two values per frame, so kRate * 2 of them make one second of sound.
    clip->samples.assign(size_t(eng::AudioClip::kRate) * 2, 0.25f);
    eng::Object* o = engine.CreateObject("Sounds");
    auto* sm = o->AddComponent<SoundManager>();
    SoundManager::Sound s;
    s.volume = 0.5f;
    s.clips.push_back({clip});
    sm->soundList = {s};
    sm->Awake();  // the list was filled after the component woke: make its sources now
    ASSERT_NE(sm->soundList[0].source.get(), nullptr);
    eng::AudioSource* source = sm->soundList[0].source.get();
    EXPECT_FALSE(source->playOnAwake);
    engine.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());

    bool playerSwitch = false;
    // The switch is static and outlives this test, while the lambda refers to a local variable. It
    // has to be cleared before the test returns, which the nullptr call further down also does.
    SoundManager::SetSoundSwitch([&] { return playerSwitch; });
    // SoundEffect{} is the zero value of the enum. The list entry never had its sound field set,
    // and the call relies on that default being the same effect.
    sm->PlaySound(SoundManager::SoundEffect{}, false);
    EXPECT_FALSE(source->isPlaying());
    playerSwitch = true;
    // The second argument ends up in the source's loop flag, and the volume comes from the list
    // entry.
    sm->PlaySound(SoundManager::SoundEffect{}, true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    // Without a switch to read, nothing plays.
    source->Stop();
    SoundManager::SetSoundSwitch(nullptr);
    sm->PlaySound(SoundManager::SoundEffect{}, false);
    EXPECT_FALSE(source->isPlaying());
}

// A manager with a looping track, a jingle and a repeated effect of three clips, the player's
// switch in the test's hands.
class Sounds : public Feedback {
protected:
    using SE = SoundManager::SoundEffect;
    // Every sample has the same level, so the mixer's output can be worked out as level times
    // volume. The cast comes before the doubling, which keeps the count even and the frames whole
    // for fractional lengths.
    static std::shared_ptr<eng::AudioClip> Clip(float seconds, float level) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->samples.assign(size_t(seconds * eng::AudioClip::kRate) * 2, level);
        return clip;
    }
    // The list is filled after AddComponent, so Awake is called again by hand to give the entries
    // their sources. The volumes 0.4 and 0.5 set here are the base values the tests below
    // calculate with.
    void SetUp() override {
        eng::Object* o = engine.CreateObject("Sounds");
        sm = o->AddComponent<SoundManager>();
        SoundManager::Sound music{"MusicRun", SE::MusicRun, 0.4f, {{Clip(2, 0.1f)}}, {}};
        SoundManager::Sound win{"Win", SE::Win, 1, {{Clip(0.5f, 0.3f)}}, {}};
        SoundManager::Sound coin{"Coin", SE::Coin, 0.5f, {{coins[0]}, {coins[1]}, {coins[2]}}, {}};
        sm->soundList = {music, win, coin};
        sm->Awake();
        SoundManager::SetSoundSwitch([this] { return on; });
        engine.Step(0.02f);
    }
    // The switch lambda holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SoundManager::SetSoundSwitch(nullptr); }
    // Gives the source of the first entry with that effect, or null when the list has none.
    eng::AudioSource* Source(SE e) {
        for (auto& s : sm->soundList)
            if (s.sound == e) return s.source.get();
        return nullptr;
    }
    int Voices() { return eng::AudioSystem::Instance().voiceCount(); }
    // Three separate clips of equal length and level: only their addresses tell them apart, which
    // is what the clip picking test collects. As member initialisers they exist before SetUp puts
    // them in the list.
    std::shared_ptr<eng::AudioClip> coins[3] = {Clip(0.1f, 0.2f), Clip(0.1f, 0.2f), Clip(0.1f, 0.2f)};
    SoundManager* sm = nullptr;
    bool on = true;
};

TEST_F(Sounds, TheSwitchStopsEverythingAtOnceAndTheMusicComesBack) {
    SoundManager::PlayMusic(SE::MusicRun);
    engine.Step(0.02f);
    SoundManager::Play(SE::Coin);
    // The coin lasts only 0.1 s, so it is counted before the next step, together with the music.
    EXPECT_EQ(Voices(), 2);
    on = false;
    // Flipping the flag does nothing by itself; the manager notices during the step, and all
    // voices are gone after it.
    engine.Step(0.02f);
    EXPECT_EQ(Voices(), 0) << "with the switch off nothing is mixed";
    SoundManager::Play(SE::Coin);
    SoundManager::PlayMusic(SE::MusicRun);
    EXPECT_EQ(Voices(), 0);
    on = true;
    // One step with the switch on brings the music back without a new request. The coin asked for
    // meanwhile is not made up for, so there is one voice and not two.
    engine.Step(0.02f);
    EXPECT_TRUE(Source(SE::MusicRun)->isPlaying()) << "the music returns with the switch";
    EXPECT_EQ(Voices(), 1);
    // The same track asked for again goes on instead of starting over.
    engine.Step(0.5f);
    // A restart would put the time near 0.02, while a track that goes on stands 0.02 past this
    // value.
    const float at = Source(SE::MusicRun)->time();
    SoundManager::PlayMusic(SE::MusicRun);
    engine.Step(0.02f);
    EXPECT_NEAR(Source(SE::MusicRun)->time(), at + 0.02f, 1e-4f);
}

// PlayMusic is a scene's own request and PlaySceneMusic the default. Within one frame the own
// request wins whichever came first, but it does not hold beyond that: after a step, a new default
// replaces it.
TEST_F(Sounds, AScenesOwnMusicWinsOverTheDefaultOfTheSameFrame) {
    SoundManager::Sound house{"MusicHouse", SE::MusicHouse, 0.4f, {{Clip(2, 0.1f)}}, {}};
    sm->soundList.push_back(house);
    // The added entry has no source until Awake runs again.
    sm->Awake();
    // The menu's panels and a construction site start in one frame, in either order.
    for (bool siteFirst : {true, false}) {
        if (siteFirst) SoundManager::PlayMusic(SE::MusicHouse);
        SoundManager::PlaySceneMusic(SE::MusicRun);
        if (!siteFirst) SoundManager::PlayMusic(SE::MusicHouse);
        engine.Step(0.02f);
        EXPECT_TRUE(Source(SE::MusicHouse)->isPlaying()) << siteFirst;
        EXPECT_FALSE(Source(SE::MusicRun)->isPlaying()) << siteFirst;
        // A later scene with only the default gets it.
        SoundManager::PlaySceneMusic(SE::MusicRun);
        engine.Step(0.02f);
        EXPECT_TRUE(Source(SE::MusicRun)->isPlaying());
        EXPECT_FALSE(Source(SE::MusicHouse)->isPlaying());
    }
}

TEST_F(Sounds, TheMusicDucksUnderTheWinJingle) {
    SoundManager::PlayMusic(SE::MusicRun);
    engine.Step(0.02f);
    eng::AudioSource* music = Source(SE::MusicRun);
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    SoundManager::Play(SE::Win);
    // The duck is applied inside Play itself, with no step needed: the volume is already 0.4 *
    // kDuck here.
    EXPECT_FLOAT_EQ(music->volume, 0.4f * SoundManager::kDuck);
    float mixed[2];
    // What the mixer plays is the ducked level (the jingle aside).
    eng::AudioSource* jingle = Source(SE::Win);
    // Silences the jingle so that only the music reaches the mix. No step runs between this and
    // Mix, so the music is still at its ducked level.
    jingle->Stop();
    // One frame is two floats, left and right, which is why the buffer has two elements.
    eng::AudioSystem::Instance().Mix(mixed, 1);
    EXPECT_NEAR(mixed[0], 0.1f * 0.4f * SoundManager::kDuck, 1e-6f);
    // 40 steps of 0.02 s make 0.8 s, after which the volume must be back at the entry's 0.4.
    for (int i = 0; i < 40; ++i) engine.Step(0.02f);  // past the jingle's half second
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    eng::AudioSystem::Instance().Mix(mixed, 1);
    EXPECT_NEAR(mixed[0], 0.1f * 0.4f, 1e-6f);
}

TEST_F(Sounds, ARepeatedEffectPicksEveryClipAndVariesALittle) {
    std::set<const eng::AudioClip*> picked;
    std::set<float> pitches;
    eng::AudioSource* coin = Source(SE::Coin);
    // With even odds, the chance that 60 plays miss one of three clips is about 3 * (2/3)^60, far
    // below one in a billion, so the check on picked does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        SoundManager::Play(SE::Coin);
        picked.insert(coin->clip.asset.get());
        pitches.insert(coin->pitch);
        EXPECT_NEAR(coin->pitch, 1, SoundManager::kPitchVariation + 1e-6f);
        // Volume varies downwards only, from the entry's 0.5, whereas pitch may stray to either
        // side of 1.
        EXPECT_LE(coin->volume, 0.5f);
        EXPECT_GE(coin->volume, 0.5f * (1 - SoundManager::kVolumeVariation) - 1e-6f);
    }
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_GT(pitches.size(), 10u);
    EXPECT_EQ(Voices(), 1) << "an effect replaces what its own source played";
    // The game's random numbers are not drawn by sounds: a run replays alike with sound on or off.
    eng::Random::Global().Seed(7);
    // A separate generator with the same seed tells the first number of the sequence. Had Play
    // drawn from the global one, the comparison below would get a later number.
    const uint32_t expected = eng::Random(7).NextUInt();
    SoundManager::Play(SE::Coin);
    EXPECT_EQ(eng::Random::Global().NextUInt(), expected);
}

TEST(SoundEffects, AStrikeSoundsOfTheStruckMaterial) {
    using SE = SoundManager::SoundEffect;
    // The same piece types as for the giblets, with the same rule: anything outside 0 to 4 sounds
    // like wood.
    const struct {
        int pieceType;
        SE want;
    } cases[] = {{0, SE::HitWood}, {1, SE::HitStone}, {2, SE::HitGlass}, {3, SE::HitMetal},
                 {4, SE::HitBrick}, {5, SE::HitWood},  {-1, SE::HitWood}};
    for (const auto& c : cases) EXPECT_EQ(SoundManager::HitOf(c.pieceType), c.want) << c.pieceType;
}

// Sets up a camera, a label template and one indicator whose pool is ready, so each test can call
// Show straight away. Curves and speed are chosen so that the expected times and heights can be
// worked out by hand.
class FloatingNumbers : public Feedback {
protected:
    void SetUp() override {
        MakeTemplate("TestDamageText", R"({"name": "Damage Text", "components": [
            {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}, {"type": "DamageTextScript"}],
            "children": [{"name": "Text", "components": [{"type": "Text", "fields": {"text": ""}}]}]})");
        eng::Object* cam = engine.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<eng::Camera>();
        cam->transform().SetPosition({0, 5, -10});
        eng::Object* o = engine.CreateObject("Damage Indicator");
        indicator = o->AddComponent<DamageIndicator>();
        // These fields have to be set before the step at the end of SetUp, during which the labels
        // are made from them.
        indicator->prefText.asset = eng::Assets::Load<eng::Template>("TestDamageText");
        indicator->speed = 2;
        // The arguments are start time, start value, end time and end value: the move rises from 0
        // to 2 over one unit of curve time, while the scale shrinks from 1 to 0.5 in half a unit.
        indicator->moveCurve = eng::AnimationCurve::Linear(0, 0, 1, 2);
        indicator->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.5f, 0.5f);
        indicator->colors = {{"Red", DamageIndicator::ColorType::Red, eng::Color{1, 0, 0, 1}},
                             {"Green", DamageIndicator::ColorType::Green, eng::Color{0, 1, 0, 1}}};
        engine.Step(0.05f);
    }
    DamageIndicator* indicator = nullptr;
};

TEST_F(FloatingNumbers, TheEleventhShowReusesTheFirstLabel) {
    ASSERT_EQ(indicator->damageTexts.size(), 10u);
    for (const auto& h : indicator->damageTexts) {
        EXPECT_FALSE(h->object().activeSelf());
        EXPECT_TRUE(h->isWorld);
        EXPECT_EQ(h->object().parent(), &indicator->object());
    }
    // Ten shows use up the ten labels, so the next one has to come round to label 0.
    for (int i = 0; i < 10; ++i) indicator->Show({float(i), 0, 0}, std::to_string(i), DamageIndicator::ColorType::Red);
    DamageTextScript* first = indicator->damageTexts[0].get();
    // Moves the first label's clock off zero; without this the check for a restart would prove
    // nothing.
    engine.Step(0.05f);
    EXPECT_GT(first->t, 0);
    indicator->Show({42, 1, 7}, "+3", DamageIndicator::ColorType::Green);
    // The index counts shows and does not wrap; the label is found from its remainder, 10 % 10 = 0
    // for the eleventh.
    EXPECT_EQ(indicator->index, 11);
    EXPECT_EQ(first->t, 0);  // restarted
    EXPECT_EQ(first->txt->text, "+3");
    EXPECT_EQ(first->txt->color->g, 1);
    EXPECT_EQ(first->transform().position().x, 42);  // spread 0: exactly at the place
    EXPECT_EQ(first->transform().position().z, 7);
}

TEST_F(FloatingNumbers, ALabelHidesWhenBothCurvesHaveRunOut) {
    // Move curve ends at 1, scale curve at 0.5, speed 2: gone after 0.5 s.
    indicator->Show({0, 0, 0}, "5", DamageIndicator::ColorType::Red);
    DamageTextScript* label = indicator->damageTexts[0].get();
    // Four steps of 0.1 s at speed 2 bring the curve time to 0.8. The scale curve ended at 0.5 but
    // the move curve runs to 1, so the label stays visible; the fifth step reaches 1 and hides it.
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_TRUE(label->object().activeSelf());
    EXPECT_NEAR(label->trMove->localPosition().y, 2 * 0.8f, 1e-4f);  // curve time 0.8
    EXPECT_NEAR(label->trMove->localScale().x, 0.5f, 1e-4f);         // past its end: held
    engine.Step(0.1f);
    EXPECT_FALSE(label->object().activeSelf());
    EXPECT_FALSE(label->active);
}

TEST_F(FloatingNumbers, WorldLabelsFaceAwayFromTheCamera) {
    indicator->Show({0, 5, 0}, "1", DamageIndicator::ColorType::Red);
    DamageTextScript* label = indicator->damageTexts[0].get();
    // Read without a step in between, so Show itself must turn the label. From the camera at (0,
    // 5, -10) to the label at (0, 5, 0) the direction is (0, 0, 1).
    const Vec3 forward = label->transform().forward();
    EXPECT_NEAR(forward.z, 1, 1e-4f);  // camera straight behind along -z
}

TEST_F(FloatingNumbers, AColourWithoutAnEntryShowsNothingAndSaysSo) {
    // The colours hold Red and Green only: a white number has no colour to be shown in.
    indicator->Show({0, 0, 0}, "7", DamageIndicator::ColorType::White);
    // A refused show does not use up a label: the index stays where it was.
    EXPECT_EQ(indicator->index, 0);
    for (const auto& h : indicator->damageTexts) EXPECT_FALSE(h->object().activeSelf());
    EXPECT_TRUE(
        Logged("DamageIndicator \"Damage Indicator\" has no colour White for \"7\": add an entry for it "
               "to its colors"));
}

TEST_F(FloatingNumbers, ASecondIndicatorInTheSceneIsAContentError) {
    // The single instance would serve the one made last to every caller.
    eng::Object* o = engine.CreateObject("Field Numbers");
    // The refusal comes from AddComponent itself, before any step. If nothing is thrown,
    // ADD_FAILURE records the failure, and the last check makes sure the first indicator is still
    // the one served.
    try {
        o->AddComponent<DamageIndicator>();
        ADD_FAILURE() << "a second DamageIndicator was accepted";
    } catch (const eng::ContentError& e) {
        // Only this part of the message is fixed; the text around it may change freely.
        EXPECT_NE(std::string(e.what()).find("\"Damage Indicator\" already has one"), std::string::npos) << e.what();
    }
    EXPECT_EQ(DamageIndicator::scr(), indicator);
}

TEST_F(FloatingNumbers, AnEmptyPoolShowsNothing) {
    // One indicator a scene: the fixture's makes way for the empty one.
    eng::Destroy(&indicator->object());
    // Runs between the destruction and the new component so that the old indicator is gone by
    // then; while one exists, adding another throws.
    engine.Step(0.05f);
    eng::Object* o = engine.CreateObject("Empty Indicator");
    auto* empty = o->AddComponent<DamageIndicator>();
    // Set before the next step, since that is when the pool is made.
    empty->count = 0;
    empty->prefText.asset = eng::Assets::Load<eng::Template>("TestDamageText");
    engine.Step(0.05f);
    empty->Show({0, 0, 0}, "1", DamageIndicator::ColorType::White);
    EXPECT_EQ(empty->index, 0);
}

TEST_F(Feedback, TextScriptAppliesTheSharedLook) {
    auto settings = std::make_shared<TextSettings>();
    settings->fontSize = 36;
    settings->outline = true;
    settings->shadow = false;
    settings->shadowColor = {0.1f, 0.2f, 0.3f, 1};
    settings->color = {1, 0.5f, 0, 1};
    settings->scale = {2, 2, 2};
    eng::Object* o = engine.CreateObject("Label");
    o->AddComponent<eng::Text>();
    auto* ts = o->AddComponent<TextScript>();
    ts->textData.asset = settings;
    ts->Init();
    eng::Outline* outline = o->GetComponent<eng::Outline>();
    eng::Shadow* shadow = nullptr;
    // An Outline is itself a Shadow, so the query returns both effects. The plain shadow is the
    // one that is not the outline.
    for (eng::Shadow* s : o->GetComponents<eng::Shadow>())
        if (s != outline) shadow = s;
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(shadow, nullptr);
    // Offsets grow with the font size: 36 gives 1.5 for the outline and -3 for the shadow's drop,
    // and 72 below gives twice as much.
    EXPECT_EQ(outline->effectDistance->x, 1.5f);
    EXPECT_EQ(outline->effectDistance->y, 1.5f);
    EXPECT_EQ(shadow->effectDistance->x, 1.5f);
    EXPECT_EQ(shadow->effectDistance->y, -3);
    EXPECT_TRUE(outline->enabled());
    // Both effects are added whatever the settings say; a setting that is off only disables its
    // component.
    EXPECT_FALSE(shadow->enabled());
    // The outline takes its colour from shadowColor too, whose blue is 0.3.
    EXPECT_EQ(outline->effectColor->b, 0.3f);
    EXPECT_EQ(o->GetComponent<eng::Text>()->fontSize, 36);
    EXPECT_EQ(o->GetComponent<eng::Text>()->color->g, 0.5f);
    EXPECT_EQ(o->transform().localScale().x, 2);
    // Again with a bigger font: the same effects, scaled offsets, none added twice.
    settings->fontSize = 72;
    ts->Init();
    EXPECT_EQ(o->GetComponents<eng::Shadow>().size(), 2u);
    EXPECT_EQ(outline->effectDistance->x, 3);
    EXPECT_EQ(shadow->effectDistance->y, -6);
}

// Both warnings appear as the component is added, without a step or a call to Init. The second
// object gets its Text first, so that only the settings are lacking.
TEST_F(Feedback, TextScriptWarnsWithoutItsParts) {
    eng::Object* bare = engine.CreateObject("Bare");
    bare->AddComponent<TextScript>();
    EXPECT_TRUE(Logged("No text component!"));
    eng::Object* label = engine.CreateObject("Label");
    label->AddComponent<eng::Text>();
    label->AddComponent<TextScript>();
    EXPECT_TRUE(Logged("No text data!"));
}

}  // namespace
