/*
 * Checks how a view maps frame pixels to world coordinates under ResolutionPolicy::NO_BORDER. Each
 * parameterised case builds a Driver with its own frame size, sets a design resolution and
 * compares scale, visible area and pixel conversion with worked values. A separate test sends a
 * converted pixel through the event dispatcher and reads what the listener gets.
 */
#include "EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "tests/support/ParamNames.h"

using namespace engine;

namespace {

// The expected values follow from the larger of the two frame-to-design ratios. For 1080x1920 on
// 640x1136 the ratios are 1.6875 and about 1.6901, so the scale is 1.6901, the visible width is
// 1080 / 1.6901 = 639 and origin.x is (640 - 639) / 2 = 0.5.
struct ViewCase {
    Size frame, design;
    float scale;
    Size visible;
    Vec2 origin;
    Vec2 topLeftInWorld;  // where frame pixel (0, 0) lands
};

// googletest finds this overload by argument-dependent lookup and uses it instead of dumping the
// bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height << " on " << c.design.width << "x" << c.design.height;
}

class NoBorder : public ::testing::TestWithParam<ViewCase> {};

TEST_P(NoBorder, ScaleWinAndVisibleSizeAndTouchConversion) {
    const ViewCase& c = GetParam();
    engine::testing::DriverOptions options;
    options.frameSize = c.frame;
    engine::testing::Driver driver(options);
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("view"));
    GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), c.frame);
    EXPECT_EQ(director->getWinSize(), c.frame);  // before a design resolution
    view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(view->getScaleX(), c.scale, 1e-5);
    // The window size becomes the full design size, even where part of the design is cut off.
    EXPECT_EQ(director->getWinSize(), c.design);
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-2);
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-2);
    EXPECT_NEAR(director->getVisibleOrigin().x, c.origin.x, 1e-2);
    EXPECT_NEAR(director->getVisibleOrigin().y, c.origin.y, 1e-2);
    Vec2 centre = view->convertFrameToWorld(Vec2(c.frame.width / 2, c.frame.height / 2));
    EXPECT_NEAR(centre.x, c.design.width / 2, 1e-2);
    EXPECT_NEAR(centre.y, c.design.height / 2, 1e-2);
    // World y points up, so the top left pixel gets the upper edge of the visible area as its y,
    // not 0.
    Vec2 corner = view->convertFrameToWorld(Vec2(0, 0));
    EXPECT_NEAR(corner.x, c.topLeftInWorld.x, 1e-2);
    EXPECT_NEAR(corner.y, c.topLeftInWorld.y, 1e-2);
    Vec2 back = view->convertWorldToFrame(corner);
    EXPECT_NEAR(back.x, 0, 1e-2);
    EXPECT_NEAR(back.y, 0, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutClasses, NoBorder,
    ::testing::Values(ViewCase{{1536, 2048}, {1536, 2048}, 1, {1536, 2048}, {0, 0}, {0, 2048}},
                      ViewCase{{1200, 1920}, {1200, 1920}, 1, {1200, 1920}, {0, 0}, {0, 1920}},
                      ViewCase{{1080, 1920}, {640, 1136}, 1920.f / 1136, {639.0f, 1136}, {0.5f, 0}, {0.5f, 1136}},
                      ViewCase{
                          {1080, 2340}, {1125, 2436}, 2340.f / 2436, {1124.31f, 2436}, {0.346f, 0}, {0.346f, 2436}},
                      // a frame narrower than the design: the sides are cut off evenly
                      ViewCase{{1080, 1920}, {1536, 2048}, 0.9375f, {1152, 2048}, {192, 0}, {192, 2048}}),
    paramnames::Printed());

TEST(NoBorderTouch, FramePixelsReachListenersInDesignUnits) {
    engine::testing::DriverOptions options;
    options.frameSize = Size(1080, 1920);
    engine::testing::Driver driver(options);
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("view"));
    director->getOpenGLView()->setDesignResolutionSize(1536, 2048, ResolutionPolicy::NO_BORDER);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // A backend converts the pixel and injects world coordinates.
    driver.touchBegin(0, director->getOpenGLView()->convertFrameToWorld(Vec2(1080, 1920)));
    // The scale is 1920 / 2048 = 0.9375, so the frame shows 1080 / 0.9375 = 1152 units. The right
    // edge is therefore 192 + 1152 = 1344, and the bottom row of pixels is y 0.
    EXPECT_NEAR(got.x, 1344, 1e-2);
    EXPECT_NEAR(got.y, 0, 1e-2);
}

}  // namespace
