/*
 * Gives each test its own engine and a canvas whose reference resolution equals the starting
 * screen size, so one canvas unit is one pixel until a test changes the screen. Tests add elements
 * under the canvas, then either force a layout and read rectangles, or send input and let the
 * engine step.
 */
#pragma once
// A headless engine with a screen canvas, and helpers to add UI elements and press the pointer.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UiFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it, or canvasObject stays null.
    void SetUp() override {
        eng::Log::SetEcho(false);
        engine.screenWidth = 720;
        engine.screenHeight = 1280;
        canvasObject = MakeCanvas("Canvas", 0);
    }

    eng::Object* MakeCanvas(const std::string& name, int sortingOrder) {
        eng::Object* o = engine.CreateObject(name);
        o->AddComponent<eng::RectTransform>();
        auto* c = o->AddComponent<eng::Canvas>();
        c->sortingOrder = sortingOrder;
        auto* s = o->AddComponent<eng::CanvasScaler>();
        s->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {720, 1280};
        return o;
    }

    // An element with anchors at the parent's centre, placed by offset and size.
    eng::Object* Element(const std::string& name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size) {
        // Later siblings end up on top, so the order of calls matters in overlap tests.
        eng::Object* o = engine.CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }

    eng::Image* ImageAt(const std::string& name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size) {
        return Element(name, parent, pos, size)->AddComponent<eng::Image>();
    }

    void Layout() { eng::Canvas::ForceUpdateCanvases(); }

    // Takes screen pixels, with y growing upwards. Press and release each get their own step, so a
    // tap advances the engine by two frames.
    void Tap(eng::Vec2 p) {
        engine.input().Push({eng::InputEvent::Kind::PointerDown, eng::Key::None, p});
        engine.Step(1.0f / 60);
        engine.input().Push({eng::InputEvent::Kind::PointerUp, eng::Key::None, p});
        engine.Step(1.0f / 60);
    }

    eng::Engine engine;
    eng::Object* canvasObject = nullptr;
};
