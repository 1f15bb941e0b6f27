// Content: scenes, templates with overrides, references by id, assets by name, the build list and
// scene loading at once or in the background with a root kept across loads; errors that name the file,
// the place and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Journal;
using coretest::Linker;
using coretest::Recorder;

namespace {

// Read by name in the asset test. Its defaults differ from what that test expects (0.5 against
// 0.75, Slow against Fast, no names against two), so a field that was never read shows up. Its
// Mode also serves as a map key and in the enumeration name test.
struct TestSettings : Asset {
    enum class Mode { Slow, Fast };
    float fadeTime = 0.5f;
    Mode mode = Mode::Slow;
    std::vector<std::string> names;
    Color tint;
};
LL_REFLECT_NAMED(TestSettings, "TestSettings") {
    r.Base<Asset>();
    r.Field("fadeTime", &TestSettings::fadeTime);
    r.Field("mode", &TestSettings::mode);
    r.Field("names", &TestSettings::names);
    r.Field("tint", &TestSettings::tint);
}
// Gives the enumerators the names content uses for them, as values and as map keys; the type name
// given here is what the refusal of a bad key quotes.
LL_ENUM(TestSettings::Mode, "TestSettings.Mode", Slow, Fast)

// Notes every OnValidate with its object's path and the field it saw.
std::vector<std::string>& Validations() {
    // One list for the whole process, which grows until cleared, so a test that compares it has to
    // clear it first.
    static std::vector<std::string> v;
    return v;
}
struct Validated : Component {
    std::string note;
    // The space is written even when the note is empty, so an expected entry such as "Bare " means
    // the component was validated with no note set.
    void OnValidate() override { Validations().push_back(object().Path() + " " + note); }
};
LL_REFLECT_NAMED(Validated, "Validated") {
    r.Base<Component>();
    r.Field("note", &Validated::note);
}

// Refuses a speed that cannot work, as game components refuse impossible authored values.
struct Refusing : Component {
    float speed = 1;
    void OnValidate() override {
        // Written as a negated "above 0" so that a speed that is not a number is refused too;
        // "speed <= 0" would be false for it and let it pass.
        if (!(speed > 0)) FailContent(*this, "speed", "a speed above 0, not " + ShownNumber(speed));
    }
};
LL_REFLECT_NAMED(Refusing, "Refusing") {
    r.Base<Component>();
    r.Field("speed", &Refusing::speed);
}

// A value kind whose reader takes the JSON on trust (as a careless one would): its slip must still
// come out as a content error naming the place.
struct TrustingValue {
    int n = 0;
};
}  // namespace
namespace eng {
// A specialization has to be declared in the namespace of its template and before its first use,
// so the unnamed namespace is closed here and opened again before Typed registers a field of this
// kind.
template <>
struct Serializer<TrustingValue> : PlainCopy<TrustingValue> {
    // This name ends up in the error for a bad value: "a value of type trusting".
    static std::string Name() { return "trusting"; }
    // On text, get throws the JSON library's own exception, which knows neither file nor place.
    // The loader has to turn it into a content error, which the "trusting reader" case checks.
    static void Read(const json& j, TrustingValue& v, ReadContext&) { v.n = j.get<int>(); }
    static json Write(const TrustingValue& v, const WriteContext&) { return v.n; }
};
}  // namespace eng
namespace {

// Fields for the refusals of whole numbers: count takes text in one case, and small, with its 8
// bits, must refuse 300 with the range 0 to 255.
struct Typed : Component {
    int count = 0;
    uint8_t small = 0;
    TrustingValue trusting;
};
LL_REFLECT_NAMED(Typed, "Typed") {
    r.Base<Component>();
    r.Field("count", &Typed::count);
    r.Field("small", &Typed::small);
    r.Field("trusting", &Typed::trusting);
}

// Holds a template by name, as a spawner does.
struct TemplateHolder : Component {
    // A template that names itself through this field includes itself just as one with itself as a
    // child does; the "through a template field" case relies on that.
    AssetRef<Template> prefab;
};
LL_REFLECT_NAMED(TemplateHolder, "TemplateHolder") {
    r.Base<Component>();
    r.Field("prefab", &TemplateHolder::prefab);
}

// Covers text, number and enumeration keys, in ordered and unordered maps, with plain values and
// with references that must be resolved on reading and redirected on copying.
struct Mapped : Component {
    std::map<std::string, int> counts;
    std::unordered_map<int, float> byLevel;
    std::map<TestSettings::Mode, std::string> labels;
    std::unordered_map<std::string, Handle<Object>> targets;
};
LL_REFLECT_NAMED(Mapped, "Mapped") {
    r.Base<Component>();
    r.Field("counts", &Mapped::counts);
    r.Field("byLevel", &Mapped::byLevel);
    r.Field("labels", &Mapped::labels);
    r.Field("targets", &Mapped::targets);
}

// Gives each test its own engine and points the process-wide asset root at the test content; the
// destructor puts the usual root back so that later tests are not affected. Tests that write their
// own files move the root again and rely on the same destructor.
struct Content : ::testing::Test {
    Content() {
        Log::SetEcho(false);
        // The journal is shared between tests, and comparing it whole works only if it starts
        // empty.
        Journal().clear();
        Assets::SetRoot(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content");
        // LoadScene and LoadSceneAsync take positions in this list: 0 is First, 1 is Second.
        engine.SetBuildList({"Scenes/First", "Scenes/Second"});
    }
    ~Content() override { Assets::SetRoot(LL_ASSETS_DIR); }
    Engine engine;
};

TEST_F(Content, SceneObjectsFieldsReferencesAndTemplates) {
    engine.LoadScene(0);
    // Carries the requested load through, so the checks can follow without stepping frames.
    engine.FlushLoads();
    EXPECT_EQ(engine.activeScene().name, "First");
    EXPECT_EQ(engine.activeScene().buildIndex, 0);
    Object* holder = engine.Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NEAR(holder->transform().position().y, 2, 1e-6);
    auto* link = holder->GetComponent<Linker>();
    Object* child = holder->FindChild("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(link->other.get(), child);
    // The reference names a component, so it must resolve to the very Recorder on the child and
    // not just to the child.
    EXPECT_EQ(link->recorder.get(), child->GetComponent<Recorder>());
    EXPECT_FLOAT_EQ(link->weight, 2.5f);
    // Explains a gap in the journal below: the holder's recorder is disabled, so it has an Awake
    // entry but no OnEnable.
    EXPECT_FALSE(holder->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(child->layer, 5);
    EXPECT_EQ(child->tag, "Finish");
    EXPECT_FALSE(child->activeSelf());
    // The template instance: its internal reference points at its own part, the override applied.
    Object* thing = engine.Find("ThingA");
    ASSERT_NE(thing, nullptr);
    // The reference must have been redirected from the template's own part to the part of this
    // instance; comparing addresses tells the two apart.
    EXPECT_EQ(thing->GetComponent<Linker>()->target.get(), &thing->FindChild("Part")->transform());
    EXPECT_EQ(thing->FindChild("Part")->GetComponent<Recorder>()->label, "overridden");
    // Awake ran for the active objects only (the inactive child and the disabled recorder's OnEnable not).
    EXPECT_EQ(Journal(), (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "holder.Awake",
                                                   "overridden.Awake", "overridden.OnEnable"}));
    // The dump shows every field by name, references as paths.
    json dump = DumpState(engine);
    // Without this flag a dump that lacks the Holder or its Linker would pass, as the comparisons
    // inside the loops would not run.
    bool seen = false;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Holder")
            for (const auto& c : o["components"])
                if (c["type"] == "Linker") {
                    // An object is written as its path, and a component as the path, a # and its
                    // type.
                    EXPECT_EQ(c["fields"]["other"], "Holder/Child");
                    EXPECT_EQ(c["fields"]["recorder"], "Holder/Child#Recorder");
                    seen = true;
                }
    EXPECT_TRUE(seen);
}

TEST_F(Content, OnValidateRunsForEveryComponentContentCreates) {
    Validations().clear();
    engine.LoadSceneFile("Scenes/Validate");
    engine.FlushLoads();
    // Each component once, after its fields and overrides are read, in hierarchy order; the
    // template's own copy is validated when the template loads.
    EXPECT_EQ(Validations(),
              (std::vector<std::string>{"Checked ", "Checked/Inner ", "Bare ", "WithFields set", "Instance ",
                                        "Instance/Inner ", "Overridden ", "Overridden/Inner changed"}));
}

TEST_F(Content, OverridesGiveIdsToObjectsAndComponentsInsideATemplateInstance) {
    engine.LoadSceneFile("Scenes/Inner");
    engine.FlushLoads();
    // Both instances have a child called Part, so a reference resolved in the wrong instance would
    // still find an object. Comparing pointers with partB and partC catches that.
    auto* link = engine.Find("Manager")->GetComponent<Linker>();
    Object* partB = engine.Find("ThingB/Part");
    Object* partC = engine.Find("ThingC/Part");
    ASSERT_NE(partB, nullptr);
    ASSERT_NE(partC, nullptr);
    EXPECT_EQ(link->other.get(), partB);
    EXPECT_EQ(link->recorder.get(), partB->GetComponent<Recorder>());
    // An id can also go to the root of an instance: the target is the transform of ThingB itself,
    // not of a part below it.
    EXPECT_EQ(link->target.get(), &engine.Find("ThingB")->transform());
    ASSERT_EQ(link->list.size(), 2u);
    EXPECT_EQ(link->list[1].get(), partC);
    // The instance's own inner reference still points at its own part.
    EXPECT_EQ(engine.Find("ThingC")->GetComponent<Linker>()->target.get(), &partC->transform());
}

TEST_F(Content, AContentErrorInsideARoutineStopsTheFrame) {
    struct Reader : Component {
        bool late = false;
        void Start() override {
            // The object is passed as a parameter and not captured. Parameters are copied into the
            // coroutine's frame, while captures live in the lambda, a temporary that is gone once
            // this statement ends; a routine resumed later would read them after their end.
            StartRoutine([](Reader* self) -> Routine {
                // Without the wait the error is thrown while the routine is being started, with it
                // when the engine resumes the routine. The two go through different code, and both
                // must let the error out of Step.
                if (self->late) co_await NextFrame{};
                throw ContentError("assets/Levels/Level 3.json", "pieces[2]", "a piece type");
            }(this));
        }
    };
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "after a wait" : "at once");
        // A fresh engine for each round, since the error cuts the frame short and the next round
        // should not start from a half-finished one.
        Engine e;
        e.CreateObject("reader")->AddComponent<Reader>()->late = late;
        try {
            // The error may come in the first step or a later one; three steps leave room for
            // Start and for the resume after NextFrame.
            for (int i = 0; i < 3; ++i) e.Step(0.02f);
            ADD_FAILURE() << "the content error was swallowed";
        } catch (const ContentError& err) {
            EXPECT_EQ(err.file, "assets/Levels/Level 3.json");
            EXPECT_EQ(err.place, "pieces[2]");
        }
    }
    // Any other exception ends just the routine, with its text in the log.
    struct Thrower : Component {
        void Start() override {
            StartRoutine([]() -> Routine {
                co_await NextFrame{};
                throw std::runtime_error("out of pieces");
            }());
        }
    };
    Engine e;
    e.CreateObject("thrower")->AddComponent<Thrower>();
    // The step in which the routine throws must return normally, and so must the steps after it.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(e.Step(0.02f));
    // Stops the test on an empty log, where reading the last entry would be undefined.
    ASSERT_FALSE(Log::Entries().empty());
    EXPECT_NE(Log::Entries().back().text.find("out of pieces"), std::string::npos);
}

TEST_F(Content, MapsWithTextNumberAndEnumerationKeysReadDumpAndCopy) {
    // The reference to id 7 is meant for the child "kid", which is part of the same description,
    // so it can be resolved only when the whole tree is known.
    json desc = json::parse(R"({"name": "m", "children": [{"id": 7, "name": "kid"}],
        "components": [{"type": "Mapped", "fields": {
            "counts": {"b": 2, "a": 1},
            "byLevel": {"10": 0.5, "-3": 2, "2": 1},
            "labels": {"Fast": "quick", "Slow": "calm"},
            "targets": {"kid": {"ref": 7}}}}]})");
    Object* o = engine.AddRoot(engine.activeScene(), BuildObject(desc, "test"));
    auto* m = o->GetComponent<Mapped>();
    EXPECT_EQ(m->counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // JSON keys are text, so "10", "-3" and "2" have to be turned into numbers, sign included.
    EXPECT_EQ(m->byLevel, (std::unordered_map<int, float>{{10, 0.5f}, {-3, 2.0f}, {2, 1.0f}}));
    EXPECT_EQ(m->labels.at(TestSettings::Mode::Fast), "quick");
    EXPECT_EQ(m->targets.at("kid").get(), o->FindChild("kid"));

    // The dump: objects by key, in key order whatever the map kind.
    json fields;
    const json dump = DumpState(engine);
    for (const auto& d : dump["objects"])
        if (d["path"] == "m")
            for (const auto& c : d["components"])
                if (c["type"] == "Mapped") fields = c["fields"];
    // The keys are ordered as text, not as numbers: "-" sorts before "1" and "1" before "2", so 10
    // comes before 2.
    EXPECT_EQ(fields["byLevel"].dump(), R"({"-3":2.0,"10":0.5,"2":1.0})");
    // Here too the name decides: Slow has the lower value and comes first in the map itself, but
    // "Fast" sorts before "Slow".
    EXPECT_EQ(fields["labels"].dump(), R"({"Fast":"quick","Slow":"calm"})");
    EXPECT_EQ(fields["targets"]["kid"], "m/kid");

    // A copy's references inside the copy point at the copy's own objects.
    Object* copy = engine.Instantiate(*o);
    auto* mc = copy->GetComponent<Mapped>();
    EXPECT_EQ(mc->counts, m->counts);
    // A copy that kept the original's reference would still find a kid, but the wrong one.
    EXPECT_EQ(mc->targets.at("kid").get(), copy->FindChild("kid"));

    // Bad keys and values are content errors at their place.
    struct Bad {
        const char* fields;
        const char* place;
        const char* expected;
    };
    // 99999999999 consists of digits alone but is beyond a 32-bit int, so it must be refused like
    // "ten", not cut down to some other key. For a bad key the place ends in the key itself.
    const Bad bad[] = {
        {R"({"byLevel": {"ten": 1}})", "/fields/byLevel/ten", "a key that is a whole number"},
        {R"({"byLevel": {"99999999999": 1}})", "/fields/byLevel/99999999999", "a key that is a whole number"},
        {R"({"labels": {"Medium": "x"}})", "/fields/labels/Medium", "a key that is a TestSettings.Mode name"},
        {R"({"counts": {"a": "one"}})", "/fields/counts/a", "a whole number"},
        {R"({"counts": [1, 2]})", "/fields/counts", "an object {\"key\": value"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.fields);
        // The JSON library reads a list of pairs that start with text as an object. The inner
        // pairs thus form the component, the braces around them a list of one, and the outer pair
        // the object description.
        json d = {{"components", {{{"type", "Mapped"}, {"fields", json::parse(b.fields)}}}}};
        try {
            BuildObject(d, "test.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // BuildObject gets a single object with no scene around it, so places start with a
            // slash at that object, as in "/components[0]/fields/byLevel/ten", where a scene's
            // places start with "objects[0]".
            EXPECT_EQ(e.place, std::string("/components[0]") + b.place);
            EXPECT_NE(e.expected.find(b.expected), std::string::npos) << e.what();
        }
    }
}

TEST(EnumNames, RegisteredNamesAndNumbersForTheRest) {
    enum class Unregistered { A, B };
    EXPECT_EQ(EnumName(TestSettings::Mode::Slow), "Slow");
    EXPECT_EQ(EnumName(TestSettings::Mode::Fast), "Fast");
    // A scoped enumeration without a stated type is based on int, so 7 is a legal value although
    // no enumerator has it.
    EXPECT_EQ(EnumName(TestSettings::Mode(7)), "7");  // no name: its number
    // B is the second enumerator and so has the value 1; an enumeration that was never registered
    // still gives usable text.
    EXPECT_EQ(EnumName(Unregistered::B), "1");
}

TEST_F(Content, AssetsByNameWithEnumerationsByName) {
    auto s = Assets::Load<TestSettings>("TestSettings");
    EXPECT_FLOAT_EQ(s->fadeTime, 0.75f);
    EXPECT_EQ(s->mode, TestSettings::Mode::Fast);
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    // 128 of 255 is about 0.502. The tolerance of 0.001 is narrow enough to tell that from a plain
    // 0.5.
    EXPECT_NEAR(s->tint.g, 128.0f / 255.0f, 1e-3);
    // Compares the pointers, not the contents: a second reading of the file would give an equal
    // asset at another address and fail.
    EXPECT_EQ(Assets::Load<TestSettings>("TestSettings"), s);  // loaded once
}

TEST_F(Content, BackgroundLoadReportsProgressAndKeepsThePersistentRoot) {
    engine.LoadScene(0);
    engine.FlushLoads();
    Object* keeper = engine.Find("Keeper");
    // Must happen before the load starts to replace the scene, or the Keeper would go with the
    // rest of it.
    engine.DontDestroyOnLoad(keeper);
    // A handle and not a pointer, because the Holder is destroyed during the test; the handle then
    // turns false, where a pointer would dangle.
    Handle<Object> holder = engine.Find("Holder");
    // A small share for each frame spreads the load over several frames; built in one go, it would
    // leave no progress in between to check.
    engine.asyncObjectsPerFrame = 3;
    auto op = engine.LoadSceneAsync(1);
    std::vector<float> progress;
    // The bound of ten frames makes a load that does not finish fail at the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        engine.Step(0.016f);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_TRUE(holder) << "the old scene stays until the new one is in place";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Shows that the load was really spread out, and makes it valid to read the last but one entry
    // below.
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);  // it stands at 0.9 for a frame before going in place
    EXPECT_FALSE(holder);
    EXPECT_EQ(engine.activeScene().name, "Second");
    EXPECT_NE(engine.Find("D/F"), nullptr);
    // The same address as before the load: the object was carried over, not built again from
    // content.
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), &engine.persistentScene());
}

TEST_F(Content, RoutineWaitsForABackgroundLoad) {
    struct Loader : Component {
        bool loaded = false;
    };
    auto* l = engine.CreateObject("loader")->AddComponent<Loader>();
    // The load replaces the scene the loader was created in. Without this the loader would be gone
    // by then, and its routine could not resume.
    engine.DontDestroyOnLoad(&l->object());
    auto op = engine.LoadSceneAsync(1);
    // The operation is taken by value, so the coroutine's frame owns a share of it for as long as
    // the routine waits.
    l->StartRoutine([](Loader* self, std::shared_ptr<AsyncOperation> o) -> Routine {
        co_await WaitAsync{o};
        self->loaded = true;
    }(l, op));
    for (int i = 0; i < 4 && !op->isDone; ++i) engine.Step(0.016f);
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(l->loaded);  // resumes in the frame after the scene is in place
    engine.Step(0.016f);
    EXPECT_TRUE(l->loaded);
}

TEST_F(Content, ActivationWaitsUntilAllowed) {
    auto op = engine.LoadSceneAsync(1);
    // Set before the first step, so the scene has no chance to go in place earlier.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) engine.Step(0.016f);
    // However many frames pass, progress stands at 0.9 while activation is held back; the
    // remaining tenth belongs to putting the scene in place.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.Find("A"), nullptr);
    op->allowSceneActivation = true;
    // The content is already built, so a single step has to be enough once activation is allowed.
    engine.Step(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(engine.Find("A"), nullptr);
}

// Each broken document must be refused with the file, the place and what was expected.
struct BrokenCase {
    const char* name;
    const char* text;
    // Compared as a whole, and empty when the document itself is at fault, while expected has only
    // to occur somewhere in the error's expectation.
    const char* place;
    const char* expected;
};

// Content supplies the engine and the care for the asset root, the second base the case under
// test.
class ContentErrors : public Content, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentErrors, NameFilePlaceAndExpectation) {
    const BrokenCase& c = GetParam();
    // The process id keeps test processes that run side by side out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("ll_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    // Several cases build on Templates/Thing, so the shared templates have to be found under the
    // temporary root as well.
    std::filesystem::copy(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content/Templates", dir / "Templates",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(dir / "Scenes/Broken.json") << c.text;
    Assets::SetRoot(dir);
    try {
        // The refusal may come from this call or from FlushLoads, so both are inside the try.
        engine.LoadSceneFile("Scenes/Broken");
        engine.FlushLoads();
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "assets/Scenes/Broken.json");
        EXPECT_EQ(e.place, c.place) << e.what();
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// The "syntax" text is 13 characters long, so parsing fails at byte 14, just past its end. For a
// repeated id the second use is blamed, hence objects[1]. "refused by OnValidate" has a place made
// of object names, Cart/Wheel/Refusing/speed, because that check looks at the built component and
// not at the JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BrokenCase{"syntax", "{\"objects\": [", "byte 14", "valid JSON"},
        BrokenCase{"no objects", "{\"things\": []}", "", "a scene {\"objects\""},
        BrokenCase{"unknown type", "{\"objects\": [{\"components\": [{\"type\": \"Nope\"}]}]}",
                   "objects[0]/components[0]/type", "a component type such as"},
        BrokenCase{"unknown field",
                   "{\"objects\": [{\"components\": [{\"type\": \"Recorder\", \"fields\": {\"lable\": \"x\"}}]}]}",
                   "objects[0]/components[0]/fields/lable", "a field of Recorder (one of: label)"},
        BrokenCase{"wrong value",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"weight\": \"heavy\"}}]}]}",
                   "objects[0]/components[0]/fields/weight", "a number"},
        BrokenCase{"dangling ref",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"other\": {\"ref\": 9}}}]}]}",
                   "objects[0]/components[0]/fields/other", "no object or component has id 9"},
        BrokenCase{"bad layer", "{\"objects\": [{\"layer\": 40}]}", "objects[0]/layer", "a layer from 0 to 31"},
        BrokenCase{"duplicate id", "{\"objects\": [{\"id\": 1}, {\"id\": 1}]}", "objects[1]/id",
                   "an id not used before"},
        BrokenCase{"missing template", "{\"objects\": [{\"template\": \"Templates/Missing\"}]}", "objects[0]/template",
                   "a template that loads"},
        BrokenCase{"bad override path",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Nope\", \"type\": "
                   "\"Recorder\", \"fields\": {}}]}]}",
                   "objects[0]/overrides[0]/path", "a path to an object inside the template"},
        BrokenCase{"bad rotation", "{\"objects\": [{\"rotation\": [1, 2]}]}", "objects[0]/rotation", "Euler angles"},
        BrokenCase{"override key",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Part\", \"type\": "
                   "\"Recorder\", \"feilds\": {}}]}]}",
                   "objects[0]/overrides[0]/feilds", "one of the override keys path, id, type, enabled, fields"},
        BrokenCase{"override enabled",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Part\", \"type\": "
                   "\"Recorder\", \"enabled\": \"yes\"}]}]}",
                   "objects[0]/overrides[0]/enabled", "true or false"},
        BrokenCase{"override path",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": 3, \"id\": 5}]}]}",
                   "objects[0]/overrides[0]/path", "a text"},
        BrokenCase{"override nothing",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Part\"}]}]}",
                   "objects[0]/overrides[0]", "with an id or a type"},
        BrokenCase{"override fields without type",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Part\", \"id\": 4, "
                   "\"fields\": {}}]}]}",
                   "objects[0]/overrides[0]/type", "the component whose"},
        BrokenCase{"override id taken",
                   "{\"objects\": [{\"id\": 4}, {\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": "
                   "\"Part\", \"id\": 4}]}]}",
                   "objects[1]/overrides[0]/id", "an id not used before"},
        BrokenCase{"whole number as text",
                   "{\"objects\": [{\"components\": [{\"type\": \"Typed\", \"fields\": {\"count\": \"3\"}}]}]}",
                   "objects[0]/components[0]/fields/count", "a whole number"},
        BrokenCase{"whole number out of range",
                   "{\"objects\": [{\"components\": [{\"type\": \"Typed\", \"fields\": {\"small\": 300}}]}]}",
                   "objects[0]/components[0]/fields/small", "a whole number from 0 to 255"},
        BrokenCase{"number beyond a double",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"weight\": 1e999}}]}]}",
                   "objects[0]/components[0]/fields/weight", "a number from -1.7e308 to 1.7e308"},
        BrokenCase{"number beyond a float",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"weight\": -1e39}}]}]}",
                   "objects[0]/components[0]/fields/weight", "a number from -3.4e38 to 3.4e38"},
        BrokenCase{"position beyond a float", "{\"objects\": [{}, {\"position\": [0, 1e39, 0]}]}",
                   "objects[1]/position[1]", "a number from -3.4e38 to 3.4e38"},
        BrokenCase{"refused by OnValidate",
                   "{\"objects\": [{\"name\": \"Cart\", \"children\": [{\"name\": \"Wheel\", \"components\": "
                   "[{\"type\": \"Refusing\", \"fields\": {\"speed\": -2}}]}]}]}",
                   "Cart/Wheel/Refusing/speed", "a speed above 0, not -2"},
        BrokenCase{"trusting reader",
                   "{\"objects\": [{\"components\": [{\"type\": \"Typed\", \"fields\": {\"trusting\": \"x\"}}]}]}",
                   "objects[0]/components[0]/fields/trusting", "a value of type trusting"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "whole number as text"
        // becomes whole_number_as_text. Two cases must not end up with the same name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Documents too large to write out, cycles of templates and content past the limits: each is refused
// with the file, the place and what was expected (before the fix, a cycle overflowed the stack and a
// number beyond a double's range escaped as a bare JSON library error).
struct LimitCase {
    // Owns its texts, unlike BrokenCase, because many of them are put together at run time.
    std::string name;
    std::map<std::string, std::string> files;  // under the assets folder; Scenes/Broken.json is loaded
    std::string file, place, expected;
};

// Joins n copies with commas into the inside of a JSON list: "{}" three times gives "{}, {}, {}",
// and n = 0 gives an empty text.
std::string Repeat(const std::string& item, size_t n) {
    std::string out;
    // Two more characters for each copy cover the separator, so the text does not have to grow
    // while it is filled, which counts with copies by the hundred thousand.
    out.reserve(n * (item.size() + 2));
    for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}

std::vector<LimitCase> LimitCases() {
    // Serves twice in the "list too long" case: a list with one entry too many has its last entry
    // at exactly this index, and the message quotes the same number as the limit.
    const std::string lots = std::to_string(ContentLimits::kListLength);
    // The bracket stays open on purpose: each cycle case adds its own chain of files and closes
    // it.
    const std::string cycle = "a template that does not include itself (";
    // A cycle is reported at the scene's use of the template, with the chain ending in the file it
    // began with. "long digits" is a 1 with 400 zeros, beyond the greatest double. In "too many
    // objects" each instance brings a root and 999 children, so 100 of them reach 100000 and
    // objects[100] goes over. In the last case 1000 instances of 100 objects make 100000, and the
    // root of Many is one more, so only children[999] is refused.
    return {
        {"self", {{"Scenes/Broken.json", R"({"objects": [{"template": "Templates/Self"}]})"},
                  {"Templates/Self.json", R"({"template": {"name": "S", "children": [{"template": "Templates/Self"}]}})"}},
         "assets/Scenes/Broken.json", "objects[0]/template",
         cycle + "assets/Templates/Self.json includes assets/Templates/Self.json)"},
        {"through others",
         {{"Scenes/Broken.json", R"({"objects": [{}, {"template": "Templates/A"}]})"},
          {"Templates/A.json", R"({"template": {"children": [{"template": "Templates/B"}]}})"},
          {"Templates/B.json", R"({"template": {"template": "Templates/C"}})"},
          {"Templates/C.json", R"({"template": {"children": [{}, {"template": "Templates/A"}]}})"}},
         "assets/Scenes/Broken.json", "objects[1]/template",
         cycle + "assets/Templates/A.json includes assets/Templates/B.json includes assets/Templates/C.json "
                 "includes assets/Templates/A.json)"},
        {"through a template field",
         {{"Scenes/Broken.json", R"({"objects": [{"template": "Templates/Field"}]})"},
          {"Templates/Field.json", R"({"template": {"components": [{"type": "TemplateHolder", "fields": )"
                                   R"({"prefab": "Templates/Field"}}]}})"}},
         "assets/Scenes/Broken.json", "objects[0]/template",
         cycle + "assets/Templates/Field.json includes assets/Templates/Field.json)"},
        {"long digits",
         {{"Scenes/Broken.json", R"({"objects": [{"scale": [1, 1, 1)" + std::string(400, '0') + "]}]}"}},
         "assets/Scenes/Broken.json", "objects[0]/scale[2]", "a number from -1.7e308 to 1.7e308"},
        {"list too long",
         {{"Scenes/Broken.json", "{\"objects\": [" + Repeat("{}", ContentLimits::kListLength + 1) + "]}"}},
         "assets/Scenes/Broken.json", "objects[" + lots + "]", "a list of at most " + lots + " entries"},
        {"nested too deep",
         {{"Scenes/Broken.json", "{\"objects\": [{\"components\": [{\"type\": \"Typed\", \"fields\": " +
                                     std::string(100, '[') + std::string(100, ']') + "}]}]}"}},
         "assets/Scenes/Broken.json",
         "objects[0]/components[0]/fields" + [] {
             std::string p;
             // Five levels enclose the value of "fields": the document, the objects list, the
             // object, the components list and the component. Its own list is therefore level 6,
             // level 64 lies 58 steps further in, and the first refused one, level 65, 59 steps:
             // 64 - 5.
             for (size_t i = 5; i < ContentLimits::kNesting; ++i) p += "[0]";
             return p;
         }(),
         "lists and objects nested at most 64 deep"},
        // 101 instances of a template of 1000 objects: the limit counts what the instances bring.
        {"too many objects",
         {{"Scenes/Broken.json", "{\"objects\": [" + Repeat(R"({"template": "Templates/Thousand"})", 101) + "]}"},
          {"Templates/Thousand.json", "{\"template\": {\"children\": [" + Repeat("{}", 999) + "]}}"}},
         "assets/Scenes/Broken.json", "objects[100]", "at most 100000 objects in one file"},
        // A template of 1000 instances of a template of 100 objects is refused as a template.
        {"too many objects in a template",
         {{"Scenes/Broken.json", R"({"objects": [{"template": "Templates/Many"}]})"},
          {"Templates/Many.json", "{\"template\": {\"children\": [" +
                                      Repeat(R"({"template": "Templates/Hundred"})", 1000) + "]}}"},
          {"Templates/Hundred.json", "{\"template\": {\"children\": [" + Repeat("{}", 99) + "]}}"}},
         "assets/Scenes/Broken.json", "objects[0]/template",
         "(assets/Templates/Many.json: at template/children[999]: expected at most 100000 objects"},
    };
}

class ContentLimitsTest : public Content, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ContentLimitsTest, AreRefusedWithFilePlaceAndExpectation) {
    const LimitCase& c = GetParam();
    auto dir = std::filesystem::temp_directory_path() / ("ll_limits_" + std::to_string(::getpid()));
    // The cases of one process share this folder name, so files left by a case that ended early
    // must not mix with this one's.
    std::filesystem::remove_all(dir);
    for (const auto& [name, text] : c.files) {
        // The names carry their folders, such as Templates/Self.json, and opening a stream does
        // not create folders.
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    Assets::SetRoot(dir);
    try {
        engine.LoadSceneFile("Scenes/Broken");
        engine.FlushLoads();
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, c.file);
        // Cut to 2000 characters, since messages about oversized documents could otherwise flood
        // the test's output.
        EXPECT_EQ(e.place, c.place) << std::string(e.what()).substr(0, 2000);
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << std::string(e.what()).substr(0, 2000);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentLimitsTest, ::testing::ValuesIn(LimitCases()), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

// Up to the limits content loads: a list of the longest length, nesting of the greatest depth.
TEST_F(Content, ContentAtTheLimitsLoads) {
    auto dir = std::filesystem::temp_directory_path() / ("ll_at_limits_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    // The repeated objects and "last" together make exactly kListLength entries, so "last" has
    // index 99999. The second component and the nested lists hang on that last entry, so the
    // document has to be read to its end to reach them.
    std::ofstream(dir / "Scenes/Big.json")
        << "{\"objects\": [" + Repeat("{\"name\": \"o\"}", ContentLimits::kListLength - 1) +
               ", {\"name\": \"last\", \"components\": [{\"type\": \"Typed\", \"fields\": {\"count\": 1}}, {\"type\": "
               "\"Recorder\", \"fields\": {\"label\": \"deep\"}}], \"children\": [" +
               std::string(ContentLimits::kNesting - 5, '[') + std::string(ContentLimits::kNesting - 5, ']') +
               "]}]}";
    Assets::SetRoot(dir);
    // The deep list is no object description: the document parses and is refused by the loader.
    try {
        engine.LoadSceneFile("Scenes/Big");
        engine.FlushLoads();
        ADD_FAILURE() << "accepted a list as a child object";
    } catch (const ContentError& e) {
        // This place proves more than a refusal: the length and the depth were accepted, and what
        // failed is that children[0] is a list where an object is expected.
        EXPECT_EQ(e.place, "objects[99999]/children[0]") << e.what();
    }
    // The same list length again, now without the nested lists, so this time the scene must load.
    std::ofstream(dir / "Scenes/Big.json", std::ios::trunc)
        << "{\"objects\": [" + Repeat("{\"name\": \"o\"}", ContentLimits::kListLength - 1) + ", {\"name\": \"last\"}]}";
    // The file was rewritten under the same name, so anything kept from the first reading has to
    // be dropped before it is loaded again.
    Assets::ClearCache();
    engine.LoadSceneFile("Scenes/Big");
    engine.FlushLoads();
    // Finding the last entry shows that the list was not cut short on the way.
    EXPECT_NE(engine.Find("last"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(Content, AValueRefusedInsideATemplateNamesTheTemplateFile) {
    auto dir = std::filesystem::temp_directory_path() / ("ll_refused_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::create_directories(dir / "Templates");
    // A speed of 0 is the boundary value: only speeds above 0 are accepted.
    std::ofstream(dir / "Templates/Cart.json")
        << R"({"template": {"name": "Cart", "children": [{"name": "Wheel", "components": [
               {"type": "Refusing", "fields": {"speed": 0}}]}]}})";
    std::ofstream(dir / "Scenes/Yard.json") << R"({"objects": [{"name": "Shed"}, {"template": "Templates/Cart"}]})";
    Assets::SetRoot(dir);
    try {
        engine.LoadSceneFile("Scenes/Yard");
        engine.FlushLoads();
        ADD_FAILURE() << "a refused value inside a template was accepted";
    } catch (const ContentError& e) {
        // The error belongs to the scene, at the entry that uses the template; the template's own
        // file and the place inside it follow within the message. An author can thus trace the
        // value from objects[1] of the Yard down to the speed of the Wheel.
        EXPECT_EQ(e.file, "assets/Scenes/Yard.json");
        EXPECT_EQ(e.place, "objects[1]/template");
        EXPECT_NE(std::string(e.what()).find(
                      "assets/Templates/Cart.json: at Cart/Wheel/Refusing/speed: expected a speed above 0, not 0"),
                  std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(Content, EventsCallReflectedMethodsWithArguments) {
    json desc = json::parse(R"({"id": 1, "name": "e", "active": true,
        "components": [{"id": 2, "type": "Recorder", "fields": {"label": "ev"}}],
        "children": [{"id": 3, "name": "kid"}]})");
    auto root = BuildObject(desc, "test");
    Object* o = engine.AddRoot(engine.activeScene(), std::move(root));
    Event ev;
    ReadContext cx;
    cx.file = "test";
    // Filled by hand because the event is read apart from the object: id 2 stands for the recorder
    // and id 3 for the child, as in the description above.
    Live* targets[] = {o->GetComponent<Recorder>(), o->FindChild("kid")};
    // Stands in for the loader's lookup and gives null for any other id. It captures targets by
    // reference, so the array has to outlive the reads that use cx.
    cx.resolve = [&](int64_t id) -> Live* { return id == 2 ? targets[0] : id == 3 ? targets[1] : nullptr; };
    // One call with a number, one without an argument and one with a truth value; the last goes to
    // a method of the object itself, not of a component.
    Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Count", "arg": 7},
                                            {"target": {"ref": 2}, "method": "Ping"},
                                            {"target": {"ref": 3}, "method": "SetActive", "arg": false}])"),
                            ev, cx);
    int listened = 0;
    ev.AddListener([&] { ++listened; });
    // Adding the object to the scene woke its recorder, which writes to the journal too; those
    // entries would spoil the comparison below.
    Journal().clear();
    ev.Invoke();
    // The calls run in the order in which they are written in content.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ev.Count 7", "ev.Ping"}));
    EXPECT_FALSE(o->FindChild("kid")->activeSelf());
    // A listener added in code is called by the same Invoke as the calls read from content, and
    // once.
    EXPECT_EQ(listened, 1);
    // The argument is checked against the method's parameter when the event is read, so a wrong
    // one shows on loading and not at the first Invoke.
    EXPECT_THROW(
        Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Count", "arg": "x"}])"), ev, cx),
        ContentError);
    // Likewise a method that the type has not registered is refused on reading.
    EXPECT_THROW(Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Fly"}])"), ev, cx),
                 ContentError);
    // A float argument beyond a float's range is refused, not turned into infinity.
    EXPECT_THROW(
        Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Scale", "arg": 1e39}])"), ev, cx),
        ContentError);
}

}  // namespace

namespace {

TEST(AssetsRoot, AFolderWithoutBuildListIsNamedWhenPassedOver) {
    const auto base = std::filesystem::temp_directory_path() / ("ll_root_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    // Lays out a program folder with an assets folder beside it, which has no build.json yet.
    std::filesystem::create_directories(base / "moved/bin");
    std::filesystem::create_directories(base / "moved/assets");
    const char* env = std::getenv("LUMBERLANE_ASSETS");
    // Copied before the variable is removed, because the pointer from getenv need not stay valid
    // after the environment changes.
    const std::string saved = env ? env : "";
    ::unsetenv("LUMBERLANE_ASSETS");
    // Earlier warnings are dropped, so the one found below must come from the call that follows.
    Log::Clear();
    // No program file exists at this path; the lookup works from the path alone. The assets folder
    // beside it does not qualify, so the built-in one is the answer.
    EXPECT_EQ(Assets::RootFor(base / "moved/bin/lumberlane"), std::filesystem::path(LL_ASSETS_DIR));
    bool named = false;
    // The warning may stand anywhere among the entries, so each is looked at; it must name the
    // full folder, so that the reader learns which one was passed over.
    for (const auto& e : Log::Entries())
        named |= e.level == LogLevel::Warning &&
                 e.text.find((base / "moved/assets").string() + " has no build.json") != std::string::npos;
    EXPECT_TRUE(named);
    // The file is the one thing that changes between the two lookups, so it alone must be what
    // makes the folder count.
    std::ofstream(base / "moved/assets/build.json") << R"({"scenes": ["Scenes/A"]})";
    EXPECT_EQ(Assets::RootFor(base / "moved/bin/lumberlane"), base / "moved/assets");
    // Puts the variable back for whatever runs later in this process.
    if (!saved.empty()) ::setenv("LUMBERLANE_ASSETS", saved.c_str(), 1);
    std::filesystem::remove_all(base);
}

}  // namespace
