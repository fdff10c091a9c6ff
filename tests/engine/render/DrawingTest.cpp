// Draw nodes, draw order and clip markers in the draw list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

using Kind = DrawList::Command::Kind;

// Flattens the list across its commands, in list order, so the tests can check where points lie
// without knowing which command drew them.
std::vector<Vec2> positions(const DrawList& list) {
    std::vector<Vec2> out;
    for (const auto& v : list.vertices()) out.push_back(v.position);
    return out;
}

// Distance from p to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    // t is how far along a-b the point nearest p lies, held to 0..1 so that a point past an end is
    // measured to that end. For a = (10, 10), b = (110, 10) and p = (2, 10) the raw value is
    // -0.08, which becomes 0, and the distance is 8. The ends must differ, as the squared length
    // is the divisor.
    float t = std::fmax(0.f, std::fmin(1.f, ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y)));
    return p.distance(a + d * t);
}

TEST(DrawNodeGeometry, SegmentIsTwoRadiiThickWithRoundCaps) {
    engine::testing::Driver driver;
    DrawNode* node = DrawNode::create();
    node->drawSegment(Vec2(10, 10), Vec2(110, 10), 8, Color4F(1, 0, 0, 1));
    ASSERT_EQ(node->getPrimitives().size(), 1u);
    EXPECT_EQ(node->getPrimitives()[0].type, DrawNode::Primitive::Type::Segment);
    EXPECT_EQ(node->getPrimitives()[0].radius, 8);
    DrawList list;
    node->draw(list, AffineTransform::identity());
    // The distance check alone would also pass if part of the outline were absent, so the extents
    // are gathered as well. The start values lie far outside the drawing, so the first point
    // replaces them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vec2 p : positions(list)) {
        EXPECT_NEAR(segmentDistance(p, Vec2(10, 10), Vec2(110, 10)), 8, 1e-3);  // the outline is the capsule
        minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x), minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
    }
    EXPECT_NEAR(minX, 2, 1e-3);  // round caps reach a radius beyond the ends
    EXPECT_NEAR(maxX, 118, 1e-3);
    EXPECT_NEAR(minY, 2, 1e-3);
    EXPECT_NEAR(maxY, 18, 1e-3);
    // Float channels of 0 to 1 arrive in the list as bytes of 0 to 255.
    EXPECT_EQ(list.vertices()[0].color, Color4B(255, 0, 0, 255));
}

TEST(DrawNodeGeometry, DotIsAFilledCircleThroughTheTransform) {
    engine::testing::Driver driver;
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(5, 5), 10, Color4F(0, 1, 0, 0.5f));
    node->setOpacity(128);
    DrawList list;
    AffineTransform moved;
    // Only the transform given to draw moves the dot: its centre (5, 5) lands at (105, 5).
    moved.tx = 100;
    node->draw(list, moved);
    // Guards the loop below, which would pass on an empty list without checking a point.
    ASSERT_GE(list.vertices().size(), 12u);
    for (Vec2 p : positions(list)) EXPECT_NEAR(p.distance(Vec2(105, 5)), 10, 1e-3);
    EXPECT_EQ(list.vertices()[0].color.a, 64);  // 0.5 of the displayed opacity 128
    // Indices come in threes, one set per triangle.
    EXPECT_EQ(list.commands()[0].indexCount % 3, 0u);
}

// A node that clears and redraws in its update shows exactly that frame's drawing.
struct Trail : DrawNode {
    int frame = 0;
    static Trail* create() { return createAndInit<Trail>(); }
    void update(float) override {
        // Without the clear the dots would add up over the frames: the third update would leave 1
        // + 2 + 3 = 6 instead of 3.
        clear();
        ++frame;
        for (int i = 0; i < frame; ++i) drawDot(Vec2(float(i), 0), 2, Color4F::WHITE);
    }
};

TEST(DrawNodeGeometry, ClearAndRedrawEachFrame) {
    engine::testing::Driver driver;
    rendertest::LambdaApp app;
    Trail* trail = nullptr;
    // Runs during launch, once the empty scene is running, so there is a scene to add the node to.
    // Until then trail is null.
    app.body = [&] {
        trail = Trail::create();
        trail->scheduleUpdate();
        Director::getInstance()->getRunningScene()->addChild(trail);
    };
    // Must stop the test on failure, because the loop below dereferences trail.
    ASSERT_TRUE(driver.launch(app));
    for (int f = 1; f <= 3; ++f) {
        driver.step();
        EXPECT_EQ(trail->getPrimitives().size(), std::size_t(f));
        // This counts the vertices of the whole frame, so the scene must show nothing but the
        // trail: 13, 26, then 39.
        std::size_t vertices = Director::getInstance()->getDrawList().vertices().size();
        EXPECT_EQ(vertices, std::size_t(f) * 13u);  // radius 2: 13 outline points per dot
    }
}

TEST(DrawListOrder, NegativeZBeforeTheParentThenTheRest) {
    engine::testing::Driver driver;
    Sprite* parent = Sprite::create();
    parent->setTextureRect(Rect(0, 0, 1, 1));
    parent->setColor(Color3B(1, 1, 1));
    // The tag becomes the child's grey level, so the draw order can be read back from the vertex
    // colours. The parent uses 1.
    auto child = [&](int z, uint8_t tag) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, 1, 1));
        s->setColor(Color3B(tag, tag, tag));
        parent->addChild(s, z);
    };
    // Added out of z order, with two children at -1 to show that equal z keeps the order of
    // adding: 2 before 5.
    child(1, 4);
    child(-1, 2);
    child(0, 3);
    child(-1, 5);
    DrawList list;
    parent->visit(list, AffineTransform::identity());
    std::vector<int> order;
    // Each sprite is a quad of four vertices, so every fourth one stands for one sprite.
    for (std::size_t i = 0; i < list.vertices().size(); i += 4) order.push_back(list.vertices()[i].color.r);
    EXPECT_EQ(order, (std::vector<int>{2, 5, 1, 3, 4}));
    // Solid quads of the same blend batch into one command.
    EXPECT_EQ(list.commands().size(), 1u);
}

TEST(DrawListOrder, ClippingNodeWrapsItsChildrenAndHidesItsStencil) {
    engine::testing::Driver driver;
    DrawNode* stencil = DrawNode::create();
    stencil->drawDot(Vec2(0, 0), 5, Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(stencil);
    // Both settings are made here to check that the marker in the draw list carries them.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    LayerColor* content = LayerColor::create(Color4B(9, 9, 9, 255), 10, 10);
    clip->addChild(content);
    DrawList list;
    clip->visit(list, AffineTransform::identity());
    std::vector<Kind> kinds;
    for (const auto& c : list.commands()) kinds.push_back(c.kind);
    // The stencil's dot falls between StencilBegin and StencilContent, the layer's quad between
    // StencilContent and StencilEnd.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::StencilBegin, Kind::Triangles, Kind::StencilContent, Kind::Triangles,
                                        Kind::StencilEnd}));
    EXPECT_TRUE(list.commands()[2].inverted);
    EXPECT_EQ(list.commands()[2].alphaThreshold, 0.5f);
    // The stencil's triangles are among the commands, yet the stencil itself must not be listed as
    // a drawn node.
    for (const auto& entry : list.nodes()) EXPECT_NE(entry.node, stencil);
}

TEST(DrawListOrder, TransparentLayerDrawsNothingWhileChildrenShow) {
    engine::testing::Driver driver;
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 0), 50, 50);
    LayerColor* child = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    layer->addChild(child);
    DrawList list;
    layer->visit(list, AffineTransform::identity());
    // One quad, the child's. Eight vertices would mean the clear layer was drawn too, none that
    // its alpha had hidden the child.
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].color, Color4B(0, 255, 0, 255));
}

}  // namespace
