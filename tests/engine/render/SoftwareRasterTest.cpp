// The offscreen software rasteriser on what SDL's own rasteriser got wrong: large quads of rotated sheet frames
// (edges on the axes, texture turned a quarter) read outside their texture and could crash the program.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr int kFrame = 1200;
constexpr int kFrameHeight = 1920;

// Runs the body at launch in an offscreen SDL run of kFrame x kFrame and reads back the final frame.
void runOffscreen(Image& image, const std::function<void(Scene*)>& body) {
    rendertest::ScratchDir dir;
    rendertest::LambdaApp app;
    app.design = Size(kFrame, kFrameHeight);
    app.body = [&] { body(Director::getInstance()->getRunningScene()); };
    RunOptions options;
    options.offscreen = true;
    options.frames = 2;
    options.frameSize = Size(kFrame, kFrameHeight);
    options.writablePath = dir.path;
    options.capturePath = dir / "frame.png";
    engine::sdl::SdlBackend backend;
    if (backend.run(app, options) == 0) image.initWithImageFile(dir / "frame.png");
}

struct Case {
    const char* name;
    bool rotated;
    float scale;
    bool turn = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LargeSheetQuad : public ::testing::TestWithParam<Case> {};

// A sheet of one colour: whatever texel a correct rasteriser reads is green, anything read outside it is not.
TEST_P(LargeSheetQuad, DrawsOnlyItsOwnTexels) {
    rendertest::ScratchDir pictures;
    ASSERT_TRUE(rendertest::writeSolidPng(pictures / "sheet.png", 4096, 2048, Color4B(0, 200, 0, 255)));
    const Case c = GetParam();
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        Texture2D* sheet = Sprite::create(pictures / "sheet.png")->getTexture();
        // A 500 x 300 picture stored at the sheet's far corner, turned when the case asks.
        Sprite* sprite = Sprite::createWithTexture(sheet, c.rotated ? Rect(946, 1095, 660, 660) : Rect(946, 1095, 660, 660), c.rotated);
        sprite->setPosition(600, 1920 - 795.1f);
        sprite->setScale(c.scale);
        if (c.turn) sprite->setRotation(90);
        scene->addChild(sprite);
    });
    ASSERT_EQ(frame.getWidth(), kFrame);
    const float halfW = 330 * c.scale - 3, halfH = 330 * c.scale - 3;
    int wrong = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const int x = static_cast<int>(600 - halfW + 2 * halfW * i / 20);
            const int y = static_cast<int>(795.1f - halfH + 2 * halfH * j / 20);
            const Color4B p = frame.getPixel(x, y);
            if (p.r != 0 || p.g != 200 || p.b != 0) ++wrong;
        }
    const Color4B mid = frame.getPixel(600, 795);
    EXPECT_EQ(wrong, 0) << int(mid.r) << "," << int(mid.g) << "," << int(mid.b) << "," << int(mid.a);
}

INSTANTIATE_TEST_SUITE_P(Quads, LargeSheetQuad,
                         ::testing::Values(Case{"Plain", false, 1.1f}, Case{"Rotated", true, 1.1f},
                                           Case{"RotatedSmall", true, 0.5f}, Case{"Turned", false, 726.0f / 660, true}, Case{"TurnedRotated", true, 726.0f / 660, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
