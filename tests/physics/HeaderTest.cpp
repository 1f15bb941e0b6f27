// The physics module's public headers name no Bullet type: the backend stays behind them, and
// only the module's own sources (through its internal header) see Bullet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(PhysicsHeaders, NameNoBulletType) {
    const std::filesystem::path dir = std::filesystem::path(LL_SOURCE_DIR) / "engine/physics";
    const std::regex bullet(R"(\bbt[A-Z]\w*|#include\s*[<"](btBullet|Bullet|LinearMath))");
    int headers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto& path = entry.path();
        if (path.extension() != ".h" || path.filename() == "PhysicsBullet.h") continue;  // the internal one
        ++headers;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        std::smatch m;
        EXPECT_FALSE(std::regex_search(s, m, bullet)) << path.filename() << " names " << m.str();
    }
    EXPECT_GE(headers, 8);
}

}  // namespace
