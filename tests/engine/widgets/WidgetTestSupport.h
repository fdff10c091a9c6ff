#pragma once
// A running scene under the test driver with a scratch resource folder for pictures and particle files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace widgettest {

class WidgetTest : public enginetest::EngineTest {
protected:
    WidgetTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexavine-widgets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch directory";
        dir = pattern + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir);
    }
    ~WidgetTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A white PNG of the given size below the scratch folder.
    std::string picture(const std::string& name, int w, int h) {
        auto* image = engine::Image::create();
        std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 255);
        EXPECT_TRUE(image->initWithRawData(std::move(pixels), w, h));
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        EXPECT_TRUE(image->saveToPNG(dir + name)) << name;
        return name;
    }
    void text(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        std::ofstream(dir + name) << content;
    }
    engine::Sprite* sprite(int w, int h) {
        return engine::Sprite::create(picture("pic" + std::to_string(w) + "x" + std::to_string(h) + ".png", w, h));
    }

    // Counts the touches that reach the bottom of the dispatch order (nothing above claimed with swallowing).
    int* catchAll() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++fellThrough;
            return false;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return &fellThrough;
    }

    // A vertical 400 x 400 view at (340, 760) over a 400 x 1000 container, which starts at the top (y = -600):
    // a child at (200, 800) in the container shows at world (540, 960).
    engine::ui::ScrollView* addScrollView() {
        auto* view = engine::ui::ScrollView::create();
        view->setAnchorPoint(engine::Vec2::ZERO);
        view->setContentSize(engine::Size(400, 400));
        view->setInnerContainerSize(engine::Size(400, 1000));
        view->setPosition(340, 760);
        scene->addChild(view);
        return view;
    }

    std::size_t logLines() const { return driver.log().size(); }

    std::string dir;
    int fellThrough = 0;
};

}  // namespace widgettest
