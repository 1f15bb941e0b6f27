// Headless parts of the render, audio and haptics modules: cameras, meshes, materials, particles, mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

// Builds small scenes in a fresh engine per test and checks the numbers the components report,
// without opening a window. The fixtures stack: this one silences the log echo and owns the
// engine, the particle one adds an emitter with known burst times, and the effect one links four
// such emitters into a tree. Simulated time moves only through Engine::Step, so expected counts
// follow from burst times and lifetimes. The mixer tests pull frames from a local AudioSystem
// through Mix, and use the shared Instance where the engine's clock has to end a voice. Log
// settings, that Instance and the haptics switch are shared between tests.
class SceneData : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

TEST_F(SceneData, CameraConversionsRoundTripAndAgree) {
    engine.screenWidth = 720;
    engine.screenHeight = 1280;
    Object* o = engine.CreateObject("Camera");
    o->transform().SetPosition({1, 5, -8});
    o->transform().SetEulerAngles({20, 10, 0});
    auto* cam = o->AddComponent<Camera>();
    const Vec3 points[] = {{0, 0, 0}, {3, 1, 5}, {-2, 0.5f, 12}};
    for (Vec3 p : points) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR((back - p).Magnitude(), 0, 1e-3f);
        // The ray through the pixel passes through the point.
        const Ray ray = cam->ScreenPointToRay({s.x, s.y});
        // Projects the point onto the ray, which gives the nearest point on it. The dot product is
        // a distance along the ray only because the direction has unit length.
        const Vec3 along = ray.origin + ray.direction * Vec3::Dot(p - ray.origin, ray.direction);
        EXPECT_NEAR((along - p).Magnitude(), 0, 1e-3f);
    }
    // The point straight ahead lands mid-screen at its distance.
    const Vec3 ahead = o->transform().position() + o->transform().forward() * 7;
    const Vec3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 360, 1e-2f);
    EXPECT_NEAR(s.y, 640, 1e-2f);
    EXPECT_NEAR(s.z, 7, 1e-4f);
    // This camera's object carries no MainCamera tag, so main() has to fall back to an untagged
    // camera when there is no tagged one.
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(SceneData, MainCameraIsTheTaggedOne) {
    engine.CreateObject("Other")->AddComponent<Camera>();
    Object* m = engine.CreateObject("Main");
    m->tag = "MainCamera";
    auto* cam = m->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // Deactivating the tagged object takes its camera out of the choice, and main() must then
    // return the other camera rather than null.
    m->SetActive(false);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), cam);
}

TEST(Meshes, BuiltInShapesAreClosedAndFaceOutwards) {
    const std::pair<const char*, std::shared_ptr<Mesh>> shapes[] = {{"cube", Mesh::Cube()},
                                                                    {"sphere", Mesh::Sphere()},
                                                                    {"cylinder", Mesh::Cylinder()},
                                                                    {"capsule", Mesh::Capsule()},
                                                                    {"slab", Mesh::Slab(4, 30, 0.5f)}};
    for (const auto& [name, m] : shapes) {
        ASSERT_EQ(m->indices.size() % 3, 0u) << name;
        // The bounds centre lies inside each of these convex shapes, so a face points outwards
        // exactly when its normal points away from the centre.
        const Vec3 c = m->bounds().center;
        int inward = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                       d = m->vertices[m->indices[i + 2]];
            // The winding a, b, d sets the sign of this normal. Swapping two indices of a triangle
            // would flip it and count the face as inward.
            const Vec3 n = Vec3::Cross(b - a, d - a);
            if (n.SqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles
            if (Vec3::Dot(n, (a + b + d) / 3 - c) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << name;
    }
    EXPECT_EQ(Mesh::Cube()->triangleCount(), 12u);
    const Bounds slab = Mesh::Slab(4, 30, 0.5f)->bounds();
    // The slab is centred on x but starts at zero on y and z: width 4 gives -2 to 2, while
    // thickness and length run from 0 to 0.5 and 0 to 30.
    EXPECT_EQ(slab.Min(), (Vec3{-2, 0, 0}));
    EXPECT_EQ(slab.Max(), (Vec3{2, 0.5f, 30}));
}

TEST_F(SceneData, MaterialInstancesAreOwnedPerRenderer) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::red();
    Object* a = engine.CreateObject("A");
    Object* b = engine.CreateObject("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    // Asking for material() gives this renderer its own copy, so the green stays off the shared
    // material and off the other renderer. From then on sharedMaterial() on this renderer returns
    // that copy too.
    ra->material()->color = Color::green();
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_EQ(rb->sharedMaterial()->color, Color::red());
    EXPECT_EQ(ra->sharedMaterial()->color, Color::green());
    EXPECT_EQ(ra->material(), ra->material());  // made once
}

TEST_F(SceneData, MeshRendererBoundsFollowTheTransform) {
    Object* o = engine.CreateObject("Box");
    o->AddComponent<MeshFilter>()->SetMesh(Mesh::Cube());
    auto* r = o->AddComponent<MeshRenderer>();
    o->transform().SetPosition({5, 0, 0});
    o->transform().SetLocalScale({2, 4, 2});
    // World bounds include the scale: the cube's half height of 0.5 times 4 gives the extent of 2
    // expected below.
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-5f);
    EXPECT_NEAR(b.extents.y, 2, 1e-5f);
}

class Particles : public SceneData {
protected:
    // Makes an emitter whose particle count can be worked out by hand. With no steady rate only
    // the bursts emit, 12 at 0 s and 5 at 0.5 s, and each particle lives exactly 0.8 s. The first
    // burst is therefore gone after 0.8 s and the second after 1.3 s, while the cycle itself lasts
    // 1 s. Zero speed leaves gravity as the only thing that moves them.
    ParticleSystem* Make() {
        Object* o = engine.CreateObject("Fx");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 12}, {0.5f, 5}};
        ps->duration = 1;
        ps->startLifetime = {0.8f, 0.8f};
        ps->startSpeed = {0, 0};
        return ps;
    }
    void Run(float seconds) {
        // Steps in hundredths of a second, so 0.6 s is 60 steps. Rounding keeps a float product
        // just under a whole number from losing a step.
        for (int i = 0; i < int(std::round(seconds * 100)); ++i) engine.Step(0.01f);
    }
};

TEST_F(Particles, BurstsEmitAtTheirTimesAndParticlesDieOfAge) {
    ParticleSystem* ps = Make();
    engine.Step(0.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    // At 0.6 s both bursts have fired and the first is still younger than 0.8 s, hence 12 + 5.
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 17);
    Run(0.3f);  // the first burst is 0.9 s old: gone
    EXPECT_EQ(ps->particleCount(), 5);
    // Ends at about 2 s, past the second burst's death at 1.3 s and past the 1 s cycle, so the
    // system has also stopped playing by itself.
    Run(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, RestartWhilePlayingStartsANewCycle) {
    ParticleSystem* ps = Make();
    ps->Play();
    Run(0.6f);
    ASSERT_EQ(ps->particleCount(), 17);
    ps->Restart();
    // Only the burst at time zero can have fired this soon. A count of 12 shows that the 17 old
    // particles were removed and the clock rewound.
    Run(0.05f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    // The particles are now about 0.65 s old, still within their 0.8 s, and the time of the second
    // burst has passed without it firing.
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 12);  // stopped: the living ones stay, the second burst never comes
}

TEST_F(Particles, RestartBringsBackAFinishedOneShot) {
    ParticleSystem* ps = Make();
    ps->Play();
    Run(2);
    ASSERT_FALSE(ps->IsAlive());
    ps->Restart();
    Run(0.05f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    // The clock counts from the restart, about 0.05 s, and does not carry on from the finished
    // cycle.
    EXPECT_LT(ps->time(), 0.1f);
}

TEST_F(Particles, EmitAddsParticlesAtOnceWithinTheCap) {
    ParticleSystem* ps = Make();
    ps->bursts.clear();
    ps->maxParticles = 20;
    ps->Emit(7);  // not playing: emitting still works, and at once
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_FALSE(ps->isPlaying());
    // Zero and negative counts add nothing and remove nothing.
    ps->Emit(0);
    ps->Emit(-3);
    EXPECT_EQ(ps->particleCount(), 7);
    // Only 13 of the 50 fit beside the 7 living ones under the cap of 20; the rest are dropped.
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 20);
    Run(1);  // they die of age like any other
    EXPECT_EQ(ps->particleCount(), 0);
}

// An effect: a root emitter with a child and a grandchild emitter, and an inactive child.
class ParticleEffect : public Particles {
protected:
    // The base SetUp runs first to silence the log. Each parent must exist before its child,
    // because Child hangs the new emitter under the parent's transform.
    void SetUp() override {
        Particles::SetUp();
        root = Make();
        child = Child(root->object(), "Sparks");
        grandchild = Child(child->object(), "Smoke");
        hidden = Child(root->object(), "Hidden");
        hidden->object().SetActive(false);
    }
    // Reuses Make, so every system in the tree has the same bursts and lifetimes and one expected
    // count fits them all.
    ParticleSystem* Child(Object& parent, const char* name) {
        ParticleSystem* ps = Make();
        ps->object().name = name;
        ps->transform().SetParent(&parent.transform());
        return ps;
    }
    ParticleSystem *root = nullptr, *child = nullptr, *grandchild = nullptr, *hidden = nullptr;
};

TEST_F(ParticleEffect, PlayStopClearAndRestartReachActiveChildren) {
    struct Case {
        const char* what;
        bool startPlaying;  // from a playing effect with particles, or from a stopped, empty one
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(ParticleSystem&);
        bool childrenPlaying;
        bool childrenHaveParticles;
    };
    const Case cases[] = {
        {"Play", false, [](ParticleSystem& p) { p.Play(); }, true, true},
        {"Play without children", false, [](ParticleSystem& p) { p.Play(false); }, false, false},
        {"Stop", true, [](ParticleSystem& p) { p.Stop(); }, false, true},
        {"Stop without children", true, [](ParticleSystem& p) { p.Stop(false); }, true, true},
        {"Clear", true, [](ParticleSystem& p) { p.Clear(); }, true, false},
        {"Clear without children", true, [](ParticleSystem& p) { p.Clear(false); }, true, true},
        {"Restart", true, [](ParticleSystem& p) { p.Restart(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets up each system by itself with the false argument, so the starting state does not
        // rely on the passing on to children that the cases test. Restart also rewinds systems
        // left over from the case before.
        for (ParticleSystem* p : {root, child, grandchild}) {
            p->Restart(false);
            if (!c.startPlaying) {
                p->Stop(false);
                p->Clear(false);
            }
        }
        Run(0.05f);
        c.act(*root);
        // The effect is at most 0.1 s old here, well before the second burst at 0.5 s. Cleared
        // children that keep playing therefore stay empty, as the Clear case expects.
        Run(0.05f);
        for (ParticleSystem* p : {child, grandchild}) {
            EXPECT_EQ(p->isPlaying(), c.childrenPlaying) << p->object().name;
            EXPECT_EQ(p->particleCount() > 0, c.childrenHaveParticles) << p->object().name;
        }
        // The inactive child must be skipped by every action on the root, whatever the case.
        EXPECT_FALSE(hidden->isPlaying());
        EXPECT_EQ(hidden->particleCount(), 0);
    }
}

TEST_F(ParticleEffect, RestartOfAPlayingEffectStartsEverySystemFromTheStart) {
    root->Play();
    Run(0.6f);
    ASSERT_EQ(grandchild->particleCount(), 17);
    root->Restart();
    // Checked before any step: Restart empties and rewinds at once, while the burst at time zero
    // waits for the next Step.
    for (ParticleSystem* p : {root, child, grandchild}) {
        EXPECT_EQ(p->particleCount(), 0);
        EXPECT_EQ(p->time(), 0);
    }
    Run(0.05f);
    for (ParticleSystem* p : {root, child, grandchild}) EXPECT_EQ(p->particleCount(), 12) << p->object().name;
}

TEST_F(ParticleEffect, EffectIsAliveUntilItsLastSystemDiesOut) {
    // The grandchild's bursts now die at 2.5 s and 3 s, while the other two systems are finished
    // by 1.3 s. The check at 1.5 s falls between, and the one at 3.5 s comes after everything.
    grandchild->startLifetime = {2.5f, 2.5f};
    root->Play();
    Run(1.5f);  // the root and the child are done; the grandchild's particles still show
    // With false a system answers for itself alone; the default also counts the systems below it,
    // which is why the same objects are alive in the next checks.
    ASSERT_FALSE(root->IsAlive(false));
    ASSERT_FALSE(child->IsAlive(false));
    EXPECT_TRUE(child->IsAlive());
    EXPECT_TRUE(grandchild->IsAlive());
    EXPECT_TRUE(root->IsAlive());
    Run(2);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleEffect, ReflectedMethodsActOnTheWholeEffect) {
    const MethodInfo* play = root->GetClass()->FindMethod("Play");
    ASSERT_NE(play, nullptr);
    // An empty argument must behave like Play() with its default, which includes the children.
    play->call(root, MethodArg{});
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    const MethodInfo* emit = root->GetClass()->FindMethod("Emit");
    ASSERT_NE(emit, nullptr);
    // No step has run since Play, so the burst of 12 has not fired and the root holds exactly the
    // 3 emitted here.
    emit->call(root, MethodArg{3});
    EXPECT_EQ(root->particleCount(), 3);
}

TEST_F(Particles, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make();
    ps->gravityModifier = 1;
    // Longer than the run, so the first burst is still falling after 1 s instead of having died at
    // 0.8 s.
    ps->startLifetime = {5, 5};
    ps->Play();
    Run(1);
    ASSERT_GT(ps->particleCount(), 0);
    // Falling from rest for about a second: close to g/2.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f / 2, 0.3f);
}

// A constant level of 0.5 in interleaved stereo, so a voice adds half its volume to every output
// sample whatever its position. Casting to whole frames before doubling keeps the two channels
// paired.
std::shared_ptr<AudioClip> Tone(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(size_t(seconds * AudioClip::kRate) * 2, 0.5f);
    return c;
}

TEST_F(SceneData, AudioSourcesPlayForTheClipLengthOrLoop) {
    Object* o = engine.CreateObject("Speaker");
    auto* once = o->AddComponent<AudioSource>();
    once->clip.asset = Tone(0.5f);
    auto* looped = o->AddComponent<AudioSource>();
    looped->clip.asset = Tone(0.2f);
    looped->loop = true;
    engine.Step(0.1f);  // Start: both play on awake
    EXPECT_TRUE(once->isPlaying());
    // Brings the total to 0.7 s, past the 0.5 s clip and several rounds of the 0.2 s one.
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    once->Play();
    EXPECT_TRUE(once->isPlaying());
}

TEST(AudioMix, VoicesAddWithTheirVolumes) {
    AudioSystem mixer;
    mixer.Start(Tone(1), 0.5f, false);
    mixer.Start(Tone(1), 1.0f, false);
    float out[8];
    mixer.Mix(out, 4);
    // 0.25 + 0.5 = 0.75 comes out exactly, so the bending of loud peaks must not touch this level.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f + 0.5f);
}

TEST(AudioMix, PeaksPastFullScaleBendInsteadOfClipping) {
    AudioSystem mixer;
    for (int i = 0; i < 4; ++i) mixer.Start(Tone(1), 1.0f, false);  // 4 x 0.5: twice full scale
    float out[8];
    mixer.Mix(out, 4);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[0], 0.95f);
    AudioSystem quieter;
    for (int i = 0; i < 3; ++i) quieter.Start(Tone(1), 1.0f, false);  // 1.5: bent less far
    float less[8];
    quieter.Mix(less, 4);
    EXPECT_LT(less[0], out[0]) << "louder stays louder";
    EXPECT_GT(less[0], 0.8f);
}

TEST(AudioMix, APitchedVoicePlaysFasterAndInterpolates) {
    AudioSystem mixer;
    auto ramp = std::make_shared<AudioClip>();
    // Eight stereo frames rising by 0.1, so an output value tells which source position was read.
    for (int i = 0; i < 8; ++i) ramp->samples.insert(ramp->samples.end(), {0.1f * float(i), 0.1f * float(i)});
    // At pitch 0.5 output frame n reads source position n / 2. Frame 1, at out[2], reads 0.5 and
    // gives 0.05; frame 3, at out[6], reads 1.5 and gives 0.15.
    mixer.Start(ramp, 1, false, 0.5f);
    float out[8];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0);
    EXPECT_FLOAT_EQ(out[2], 0.05f);  // half way between the first two frames
    EXPECT_FLOAT_EQ(out[6], 0.15f);
    mixer.Mix(out, 4);
    mixer.Mix(out, 4);
    mixer.Mix(out, 4);
    EXPECT_EQ(mixer.voiceCount(), 0) << "eight frames at half speed end after sixteen";
    // Twice as fast: a one-second clip ends after half a second of the clock too.
    Engine engine;
    auto tone = Tone(1);
    // At double pitch the clip lasts 0.5 s, so it must still play at 0.3 s and be over at 0.6 s.
    // The shared instance is used because engine.Step moves that one along.
    const uint32_t fast = AudioSystem::Instance().Start(tone, 1, false, 2);
    engine.Step(0.3f);
    EXPECT_TRUE(AudioSystem::Instance().Playing(fast));
    engine.Step(0.3f);
    EXPECT_FALSE(AudioSystem::Instance().Playing(fast));
}

TEST(AudioMix, AMonoClipAtHalfTheRatePlaysOnBothSidesForItsLength) {
    // Four frames at 24 kHz: a ramp heard at 48 kHz as eight frames, interpolated in between.
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 1;
    clip->rate = AudioClip::kRate / 2;
    clip->samples = {0.0f, 0.2f, 0.4f, 0.6f};
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / float(clip->rate));
    AudioSystem mixer;
    const uint32_t voice = mixer.Start(clip, 1, false);
    float out[8];
    mixer.Mix(out, 4);
    const float expected[8] = {0.0f, 0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    // Position is in seconds of the clip: four output frames used up two source frames at 24 kHz.
    EXPECT_FLOAT_EQ(mixer.Position(voice), 2.0f / float(clip->rate));
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    EXPECT_EQ(mixer.voiceCount(), 0) << "four frames at half the rate end after eight";
    // Without a device the voice ends by the clock as it would with sound.
    Engine engine;
    auto tone = std::make_shared<AudioClip>();
    tone->channels = 1;
    // This rate and mono layout differ from the mixer's, so the clock has to use the clip's own.
    // Counted as 48 kHz stereo, these samples would last only about 0.23 s and fail the check at
    // 0.6 s.
    tone->rate = 22050;
    tone->samples.assign(22050, 0.5f);  // one second
    const uint32_t second = AudioSystem::Instance().Start(tone, 1, false);
    engine.Step(0.6f);
    EXPECT_TRUE(AudioSystem::Instance().Playing(second));
    engine.Step(0.6f);
    EXPECT_FALSE(AudioSystem::Instance().Playing(second));
}

TEST(AudioClipWav, DecodesPcmToFloatKeepingChannelsAndRate) {
    // A 16-bit mono WAV of 4800 frames at 24 kHz: 0.2 s.
    const int frames = 4800, rate = 24000;
    std::vector<uint8_t> wav;
    // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8
    // for the data header, then the 9600 bytes of samples.
    u32(36 + frames * 2);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // Format 1 is PCM, followed by one channel, the frame rate, bytes per second, bytes per frame
    // and bits per sample. The byte rate is 24000 * 2 because a mono 16-bit frame takes 2 bytes.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(frames * 2);
    // Half of the 16-bit full scale: 16384 / 32768 = 0.5 after decoding.
    for (int i = 0; i < frames; ++i) u16(uint16_t(int16_t(16384)));
    auto clip = AudioClip::FromWav(wav.data(), wav.size());
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.2f, 0.002f);
    EXPECT_NEAR(clip->samples[200], 0.5f, 0.01f);
    // Kept as the file has it: one float a frame at 24 kHz, not stereo at the mixer's rate.
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->rate, rate);
    EXPECT_EQ(clip->samples.size(), size_t(frames));
    std::string why;
    // Input too short for a header must give a null clip and fill in the reason.
    EXPECT_FALSE(AudioClip::FromWav("nope", 4, &why));
    EXPECT_FALSE(why.empty());
}

TEST(HapticsLog, EachTypeIsNamedAndDistinct) {
    Log::SetEcho(false);
    // Earlier tests may have logged, and the checks below count every entry.
    Log::Clear();
    const HapticType all[] = {HapticType::Selection,  HapticType::Success,     HapticType::Warning,
                              HapticType::Failure,    HapticType::LightImpact, HapticType::MediumImpact,
                              HapticType::HeavyImpact};
    for (HapticType t : all) Haptics::Play(t);
    // None logs nothing, so the count stays at the seven real types.
    Haptics::Play(HapticType::None);
    ASSERT_EQ(Log::Entries().size(), 7u);
    EXPECT_EQ(Log::Entries()[4].text, "haptic: LightImpact");
    for (size_t i = 0; i < 7; ++i)
        for (size_t j = i + 1; j < 7; ++j) {
            // Compares each pair once. Two patterns count as distinct if any one of the three
            // fields differs.
            const RumblePattern a = Haptics::PatternOf(all[i]), b = Haptics::PatternOf(all[j]);
            EXPECT_FALSE(a.low == b.low && a.high == b.high && a.milliseconds == b.milliseconds) << i << " " << j;
        }
    Haptics::SetEnabled(false);
    Haptics::Play(HapticType::HeavyImpact);
    EXPECT_EQ(Log::Entries().size(), 7u);
    // The switch is static, so leaving it off would mute haptics for tests that run later in the
    // same process.
    Haptics::SetEnabled(true);
}

}  // namespace
