// The offscreen software rasteriser on what SDL's own rasteriser got wrong: a large quad whose texture is turned a
// quarter against the target (a picture turned by 90 degrees) read outside its texture and crashed the program.
// Such quads are copied, turned and mirrored as mapped: every orientation must show the picture the right way.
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
        // A 660 x 660 frame inside the sheet, stored turned when the case asks, drawn at about 726 pixels.
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(946, 1095, 660, 660), c.rotated);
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
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Quads, LargeSheetQuad,
                         ::testing::Values(Case{"Plain", false, 1.1f}, Case{"Rotated", true, 1.1f},
                                           Case{"RotatedSmall", true, 0.5f}, Case{"Turned", false, 1.1f, true},
                                           Case{"TurnedRotated", true, 1.1f, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Quadrants red, green (top row), blue, yellow (bottom row), turned clockwise by the node or mirrored.
struct Orientation {
    const char* name;
    float rotation;
    bool flipX, flipY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name; }

class TurnedPicture : public ::testing::TestWithParam<Orientation> {};

TEST_P(TurnedPicture, ShowsItsQuadrantsWhereTheTurnPutsThem) {
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), yellow(255, 255, 0, 255);
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)  // image rows run down
        for (int x = 0; x < 64; ++x) {
            const Color4B c = y < 32 ? (x < 32 ? red : green) : (x < 32 ? blue : yellow);
            uint8_t* p = &rgba[(y * 64 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    rendertest::ScratchDir pictures;
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(rgba, 64, 64));
    ASSERT_TRUE(picture.saveToPNG(pictures / "quadrants.png"));
    const Orientation o = GetParam();
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        Sprite* sprite = Sprite::create(pictures / "quadrants.png");
        sprite->setPosition(600, 1920 - 800);
        sprite->setScale(10);  // 640 pixels: large enough for the turned copy to matter
        sprite->setRotation(o.rotation);
        sprite->setFlippedX(o.flipX);
        sprite->setFlippedY(o.flipY);
        scene->addChild(sprite);
    });
    ASSERT_EQ(frame.getWidth(), kFrame);
    EXPECT_EQ(frame.getPixel(600 - 160, 800 - 160), o.topLeft);
    EXPECT_EQ(frame.getPixel(600 + 160, 800 - 160), o.topRight);
    EXPECT_EQ(frame.getPixel(600 - 160, 800 + 160), o.bottomLeft);
    EXPECT_EQ(frame.getPixel(600 + 160, 800 + 160), o.bottomRight);
}

const Color4B kR(255, 0, 0, 255), kG(0, 255, 0, 255), kB(0, 0, 255, 255), kY(255, 255, 0, 255);

INSTANTIATE_TEST_SUITE_P(Orientations, TurnedPicture,
                         ::testing::Values(Orientation{"Upright", 0, false, false, kR, kG, kB, kY},
                                           Orientation{"Quarter", 90, false, false, kB, kR, kY, kG},
                                           Orientation{"Half", 180, false, false, kY, kB, kG, kR},
                                           Orientation{"ThreeQuarters", 270, false, false, kG, kY, kR, kB},
                                           Orientation{"MirroredX", 0, true, false, kG, kR, kY, kB},
                                           Orientation{"MirroredY", 0, false, true, kB, kY, kR, kG},
                                           Orientation{"QuarterMirroredX", 90, true, false, kY, kG, kB, kR}),
                         [](const ::testing::TestParamInfo<Orientation>& info) { return info.param.name; });

}  // namespace
