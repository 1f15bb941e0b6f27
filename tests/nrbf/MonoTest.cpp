// Both directions against the standard serializer: files it writes for a table of graphs read back
// to the same values and are written again byte for byte by our writer; files our writer produces
// are read by it into the same values.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <random>

#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/saves/SiteSaveFile.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A file that cannot be opened yields an empty string here. json::parse then throws on it, so an
// absent .json file fails the test instead of passing as an empty document.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Same structure, keys in the same order, numbers equal as 32-bit values (floats by their bits).
std::string difference(const json& a, const json& b, const std::string& path) {
    if (a.is_number() && b.is_number()) {
        // Two integers are compared as they are, without going through float, where 16777217 and
        // 16777216 would become the same value.
        if (a.is_number_integer() && b.is_number_integer())
            return a == b ? "" : path + ": " + a.dump() + " vs " + b.dump();
        float x = float(a.get<double>()), y = float(b.get<double>());
        // Comparing bits tells -0.0 from 0.0, which == would call equal. An integer against a
        // float also ends up here, so 3 and 3.0 count as the same value.
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y)
                   ? ""
                   : path + ": " + a.dump() + " vs " + b.dump();
    }
    // Pairs of numbers have returned by now, so this catches a number against something else, such
    // as 0 against "NaN", or null against an object.
    if (a.type() != b.type()) return path + ": " + a.dump() + " vs " + b.dump();
    if (a.is_object()) {
        // The loop below tests only i against its end, so the equal sizes are what keep k from
        // running past the end of b.
        if (a.size() != b.size())
            return path + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " entries";
        auto i = a.begin();
        auto k = b.begin();
        for (; i != a.end(); ++i, ++k) {
            if (i.key() != k.key()) return path + ": key " + i.key() + " vs " + k.key();
            // The path grows by one key per level, giving for example "name.upgradeData.Year" in
            // the message. The first difference found is returned and an empty string means equal.
            auto d = difference(*i, *k, path + "." + i.key());
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : path + ": " + a.dump() + " vs " + b.dump();
}

// The caller picks the decoder through record, which cases() sets from the file's extension.
// Encoding below goes by the content of the JSON instead.
std::string decodeToJson(const Bytes& bytes, bool record) {
    return record ? savejson::ToJson(BaseAssets::SaveFile::Decode(bytes))
                  : savejson::ToJson(Ardenvale::Saving::SiteSaveFile::Decode(bytes));
}

Bytes encodeJson(const json& j) {
    return savejson::IsProgressRecord(j) ? BaseAssets::SaveFile::Encode(savejson::SaveDataFromJson(j))
                                         : Ardenvale::Saving::SiteSaveFile::Encode(savejson::SiteStateFromJson(j));
}

// Binary mode keeps the bytes untranslated. The stream is a temporary that closes at the end of
// the statement, so the file is complete before another process is started to read it.
void put(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class StandardSerializer : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The "ours" subfolder holds our output
    // under the same file names as the generated files without overwriting them.
    void SetUp() override {
        ASSERT_STRNE(LL_MONO, "") << "mono and mcs are needed (mono-runtime, mono-mcs); ./test.sh installs them";
        dir = fs::temp_directory_path() / ("ll_nrbf_mono_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "ours");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Only the two program paths are quoted here; callers put quotes around each path in args. The
    // result is the status from std::system, where 0 means the program ran and succeeded.
    int mono(const std::string& args, const char* exe = LL_CSHARP_EXE) {
        std::string cmd = std::string("'") + LL_MONO + "' '" + exe + "' " + args;
        return std::system(cmd.c_str());
    }
    // The name is the file name without its extension, which also finds the .json file with the
    // expected values beside it.
    struct Case {
        std::string name;
        fs::path file;
        bool record;
    };
    // The iterator does not descend, so files in "ours" are not picked up, and the .json files are
    // passed over by their extension.
    std::vector<Case> cases() {
        std::vector<Case> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            auto ext = e.path().extension();
            if (ext == ".data" || ext == ".sav") out.push_back({e.path().stem().string(), e.path(), ext == ".data"});
        }
        // Directory order is unspecified; sorting makes the cases run in the same order each time.
        std::sort(out.begin(), out.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
        return out;
    }
    fs::path dir;
};

TEST_F(StandardSerializer, ItsFilesReadBackToTheSameValuesAndTheSameBytes) {
    ASSERT_EQ(mono("gen '" + dir.string() + "'"), 0);
    auto all = cases();
    // Without a lower bound, an empty folder would let the loop below pass without checking
    // anything.
    ASSERT_GE(all.size(), 15u);
    for (const auto& c : all) {
        SCOPED_TRACE(c.name);
        Bytes bytes = BaseAssets::ReadWholeFile(c.file);
        json expected = json::parse(readText(dir / (c.name + ".json")));
        std::string ours;
        ASSERT_NO_THROW(ours = decodeToJson(bytes, c.record));
        EXPECT_EQ(difference(json::parse(ours), expected, c.name), "");
        // Written again from the values: the very same bytes (files of an earlier version are
        // written in today's form).
        if (c.name.find("_legacy") == std::string::npos) {
            // The bytes are encoded from the expected JSON, not from what our reader decoded, so a
            // reader fault cannot hide a matching writer fault.
            EXPECT_TRUE(encodeJson(expected) == bytes) << "our writer differs from the standard serializer";
        }
    }
}

TEST_F(StandardSerializer, OurFilesAreReadByItIntoTheSameValues) {
    ASSERT_EQ(mono("gen '" + dir.string() + "'"), 0);
    std::vector<std::pair<fs::path, json>> written;
    for (const auto& c : cases()) {
        json j = json::parse(readText(dir / (c.name + ".json")));
        written.emplace_back(dir / "ours" / c.file.filename(), j);
    }
    // Records made on our side only, from the JSON form of the tool.
    const char* extra[] = {
        R"({"level":37,"sounds":false,"haptics":true,"upgradeData":{"Year":3},"gameValues":{"Money":{"type":"Money","current":1234.5,"earned":99.25,"spend":-10}},"houseIndex":2,"houseRepeatCounter":5,"houseSceneIndex":4,"houseBuildDataSequential":{"0":4},"houseBuildData":{"1":true},"firstLoopCompleted":true})",
        R"({"level":1,"sounds":true,"haptics":false,"upgradeData":{"b":2,"a":1},"gameValues":{"Brick":{"type":"Tree","current":-0.0,"earned":1e-45,"spend":"NaN"},"7":{"type":7,"current":"Infinity","earned":0,"spend":0}},"houseIndex":0,"houseRepeatCounter":0,"houseSceneIndex":1,"houseBuildDataSequential":{},"houseBuildData":{"-5":false},"firstLoopCompleted":false})",
        R"({"x":{"Constructor":{"PlacedResourceCount":{"Stone":1,"Brick":2}},"ConstructionDataHolder":{"requiredResourcesDict":{"Length":0.5}}},"y":{},"z":{"ConstructionDataHolder":null},"lastSceneBuildIndex":0})",
        R"({"site-building":{"Constructor":{"PlacedResourceCount":{"Brick":9,"Paint":0,"Wood":4}}},"site-feeder":{"SiteFeeder":{"sequence":3,"recordSequence":2,"Paint":2,"Brick":5}},"lastSceneBuildIndex":-1})",
    };
    int n = 0;
    for (const char* e : extra) {
        json j = json::parse(e);
        // The extension follows from the content, so the first of these becomes extra0.data.
        written.emplace_back(
            dir / "ours" / ("extra" + std::to_string(n++) + (savejson::IsProgressRecord(j) ? ".data" : ".sav")), j);
    }
    std::string files;
    for (const auto& [path, j] : written) {
        put(path, encodeJson(j));
        files += " '" + path.string() + "'";
    }
    // All files go to one run of the program, which leaves its reading of each beside it:
    // extra0.data gives extra0.data.json.
    ASSERT_EQ(mono("dump" + files), 0);
    for (const auto& [path, j] : written) {
        SCOPED_TRACE(path.filename().string());
        json read = json::parse(readText(path.string() + ".json"));
        EXPECT_EQ(difference(read, j, path.filename().string()), "");
    }
}

// The site's files as we write them need no type beyond the site's own saved ones: a reader that
// declares only those (and refuses every other type of ours) reads them into the same values.
TEST_F(StandardSerializer, OurSiteFilesNeedOnlyTheSitesOwnTypes) {
    ASSERT_EQ(mono("gen '" + dir.string() + "'"), 0);
    std::vector<std::pair<fs::path, json>> written;
    for (const auto& c : cases()) {
        if (c.record) continue;
        written.emplace_back(dir / "ours" / c.file.filename(), json::parse(readText(dir / (c.name + ".json"))));
    }
    ASSERT_GE(written.size(), 6u);
    std::string files;
    for (const auto& [path, j] : written) {
        // The legacy cases are part of this list too. They pass through encodeJson, which writes
        // them in today's form, so the restricted reader can take them.
        put(path, encodeJson(j));
        files += " '" + path.string() + "'";
    }
    ASSERT_EQ(mono("dump" + files, LL_SITE_READER_EXE), 0);
    for (const auto& [path, j] : written) {
        SCOPED_TRACE(path.filename().string());
        json read = json::parse(readText(path.string() + ".json"));
        EXPECT_EQ(difference(read, j, path.filename().string()), "");
    }
    // The reader does refuse a type it was not told of: the earlier version's feeder class.
    EXPECT_NE(mono("dump '" + (dir / "site_feeder_legacy.sav").string() + "' 2>/dev/null", LL_SITE_READER_EXE), 0);
}

}  // namespace
