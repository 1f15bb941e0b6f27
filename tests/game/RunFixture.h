#pragma once
// A world for the run's tests: the frame fixture's fresh engine and hub state, plus helpers to step
// frames and to push pointer and key input as the game executable would.
#include "FrameFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "game/runner/DeltaScript.h"

namespace gametest {

class RunTest : public FrameTest {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        FrameTest::SetUp();
        // The screen factors are read once per program: every test starts from a fresh read.
        DeltaScript::once = false;
        DeltaScript::sens = 0.01f;
    }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    void Push(eng::InputEvent::Kind kind, eng::Vec2 at = {}, eng::Key key = eng::Key::None) {
        engine.input().Push({kind, key, at});
    }
    void PointerDown(float x, float y = 600) { Push(eng::InputEvent::Kind::PointerDown, {x, y}); }
    void PointerMove(float x, float y = 600) { Push(eng::InputEvent::Kind::PointerMove, {x, y}); }
    void PointerUp(float x, float y = 600) { Push(eng::InputEvent::Kind::PointerUp, {x, y}); }
    void KeyDown(eng::Key k) { Push(eng::InputEvent::Kind::KeyDown, {}, k); }
    void KeyUp(eng::Key k) { Push(eng::InputEvent::Kind::KeyUp, {}, k); }

    eng::Object* Make(const std::string& name, eng::Vec3 at = {}) {
        eng::Object* o = engine.CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }
};

}  // namespace gametest
