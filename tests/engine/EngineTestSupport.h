#pragma once
// A running scene under the test driver, and a trace of what happened in which frame step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Driver.h"

namespace enginetest {

struct Trace {
    std::vector<std::string> events;
    void add(const std::string& what) { events.push_back(what); }
    // "name@frame" with the frame step in which it happened.
    void mark(const std::string& what) {
        add(what + "@" + std::to_string(engine::Director::getInstance()->getTotalFrames()));
    }
    std::vector<uint64_t> framesOf(const std::string& what) const {
        std::vector<uint64_t> frames;
        for (const auto& e : events)
            if (e.rfind(what + "@", 0) == 0) frames.push_back(std::stoull(e.substr(what.size() + 1)));
        return frames;
    }
};

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(engine::testing::DriverOptions options = {}) : driver(options) {
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("test"));
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    engine::Node* addNode(engine::Node* parent = nullptr, int z = 0) {
        engine::Node* node = engine::Node::create();
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }
    engine::Director* director() const { return engine::Director::getInstance(); }
    uint64_t frame() const { return director()->getTotalFrames(); }

    Trace trace;  // outlives the driver: nodes freed at its reset may still record
    engine::testing::Driver driver;
    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
