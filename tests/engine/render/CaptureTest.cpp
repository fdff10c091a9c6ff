// Screen capture rules (headless), and real pixels from the offscreen renderer: a known scene, render-texture
// orientation and clipping.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/base/MainThread.h"
#include "engine/render/Capture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::ScratchDir;

namespace {

struct Answer {
    bool ok;
    std::string path;
    uint64_t frame;
    bool mainThread;
};

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(dir.path);
        ASSERT_TRUE(driver.launch(app));
    }
    std::function<void(bool, const std::string&)> recorder() {
        return [this](bool ok, const std::string& path) {
            answers.push_back({ok, path, Director::getInstance()->getTotalFrames(), isMainThread()});
        };
    }
    ScratchDir dir;
    static engine::testing::DriverOptions frame120x80() {
        engine::testing::DriverOptions options;
        options.frameSize = Size(120, 80);
        return options;
    }
    engine::testing::Driver driver{frame120x80()};
    rendertest::LambdaApp app;
    std::vector<Answer> answers;
};

TEST_F(CaptureTest, CallbackRunsOnceAtTheStartOfTheStepAfterTheFrame) {
    driver.step();
    utils::captureScreen(recorder(), "shot.png");
    EXPECT_TRUE(answers.empty());  // never inside the call
    driver.step();                 // frame 2 is drawn and written
    EXPECT_TRUE(answers.empty());
    driver.step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].path, dir / "shot.png");
    EXPECT_EQ(answers[0].frame, 3u);
    EXPECT_TRUE(answers[0].mainThread);
    driver.stepFrames(3);
    EXPECT_EQ(answers.size(), 1u);
    Image image;  // headless: a blank picture of frame size
    ASSERT_TRUE(image.initWithImageFile(dir / "shot.png"));
    EXPECT_EQ(image.getWidth(), 120);
    EXPECT_EQ(image.getHeight(), 80);
    EXPECT_EQ(driver.captures(), std::vector<std::string>{dir / "shot.png"});
}

TEST_F(CaptureTest, RequestsBeforeOneFrameShareItInOrder) {
    utils::captureScreen(recorder(), "a.png");
    utils::captureScreen(recorder(), dir / "b.png");
    driver.stepFrames(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].path, dir / "a.png");
    EXPECT_EQ(answers[1].path, dir / "b.png");
    EXPECT_EQ(answers[0].frame, answers[1].frame);
}

TEST_F(CaptureTest, FailuresStillAnswerOnceWithFalse) {
    driver.failNextCapture();
    utils::captureScreen(recorder(), "forced.png");
    utils::captureScreen(recorder(), "no-such-dir/x.png");
    driver.stepFrames(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0].ok);
    EXPECT_FALSE(answers[1].ok);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(dir / "forced.png"));
    utils::captureScreen(recorder(), "later.png");  // the forced failure was for one frame only
    driver.stepFrames(2);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2].ok);
}

TEST_F(CaptureTest, RequestsOpenWhenTheDirectorEndsAreWrittenAndAnsweredWhileTheSceneRuns) {
    driver.step();
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    int calls = 0;
    bool ok = false, sceneThere = false;
    utils::captureScreen(
        [&](bool written, const std::string&) {
            ++calls;
            ok = written;
            sceneThere = Director::getInstance()->getRunningScene() != nullptr;
        },
        "last.png");
    Director::getInstance()->end();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sceneThere) << "the callback may reach into the scene that asked";
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir / "last.png"));
}

TEST_F(CaptureTest, RenderTextureHeadlessKeepsItsSize) {
    RenderTexture* rt = RenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(32, 16));
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    rt->begin();
    Sprite::create()->visit();
    rt->end();
    EXPECT_EQ(RenderTexture::create(0, 16), nullptr);
}

// --- real pixels, offscreen ---

Color4B at(const Image& image, float x, float y) {  // design point in a frame of the same size, y up
    return image.getPixel(int(x), image.getHeight() - 1 - int(y));
}

struct Probe {
    float x, y;
    Color4B colour;
};

void expectPixels(const Image& frame, std::initializer_list<Probe> probes) {
    ASSERT_EQ(frame.getWidth(), 200);
    for (const Probe& p : probes) EXPECT_EQ(at(frame, p.x, p.y), p.colour) << p.x << "," << p.y;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255),
    kYellow(255, 255, 0, 255);

// Runs the body at launch in an offscreen SDL run of 200x200 and reads back the final frame.
void runOffscreen(Image& image, const std::function<void(Scene*)>& body, int frames = 2) {
    ScratchDir dir;
    rendertest::LambdaApp app;
    app.body = [&] { body(Director::getInstance()->getRunningScene()); };
    RunOptions options;
    options.offscreen = true;
    options.frames = frames;
    options.frameSize = Size(200, 200);
    options.writablePath = dir.path;
    options.capturePath = dir / "frame.png";
    engine::sdl::SdlBackend backend;
    if (backend.run(app, options) == 0) image.initWithImageFile(dir / "frame.png");
}

TEST(Offscreen, KnownSceneHasTheExpectedPixels) {
    ScratchDir pictures;
    ASSERT_TRUE(rendertest::writeSolidPng(pictures / "blue.png", 40, 20, Color4B(0, 0, 255, 255)));
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100, 200));  // left half red
        Sprite* sprite = Sprite::create(pictures / "blue.png");
        sprite->setPosition(150, 150);
        sprite->setScale(2);  // 80 x 40 around (150, 150)
        scene->addChild(sprite);
        Sprite* tinted = Sprite::create(pictures / "blue.png");
        tinted->setPosition(150, 40);
        tinted->setColor(Color3B(0, 0, 128));  // half as bright
        scene->addChild(tinted);
    });
    // Left half red, the scaled sprite blue, the rest cleared to black.
    expectPixels(frame, {{10, 10, kRed}, {90, 190, kRed}, {150, 150, kBlue}, {115, 135, kBlue}, {150, 100, kBlack}});
    Color4B dim = at(frame, 150, 40);
    EXPECT_NEAR(dim.b, 128, 2);
    EXPECT_EQ(dim.r, 0);
}

// A picture without transparency is copied without blending when that gives the same pixels (full opacity):
// scaled over another colour it covers it, and seen through or tinted it still mixes and tints. Colour layers
// are filled as rectangles: a see-through one still mixes.
TEST(Offscreen, APictureWithoutTransparencyCoversAndStillBlendsWhenSeeThrough) {
    ScratchDir pictures;
    ASSERT_TRUE(rendertest::writeSolidJpeg(pictures / "green.jpg", 40, 20, Color4B(0, 255, 0, 255)));
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 200, 200));
        auto add = [&](float y, uint8_t opacity, Color3B tint) {
            Sprite* sprite = Sprite::create(pictures / "green.jpg");
            sprite->setPosition(100, y);
            sprite->setScale(2.5f);  // 100 x 50
            sprite->setOpacity(opacity);
            sprite->setColor(tint);
            scene->addChild(sprite);
        };
        add(160, 255, Color3B(255, 255, 255));
        add(100, 128, Color3B(255, 255, 255));
        add(40, 255, Color3B(0, 128, 0));
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 128), 20, 20));
    });
    const Color4B covered = at(frame, 100, 160), seeThrough = at(frame, 100, 100), tinted = at(frame, 100, 40);
    EXPECT_LE(covered.r, 3);
    EXPECT_GE(covered.g, 252);
    EXPECT_NEAR(seeThrough.r, 127, 3);
    EXPECT_NEAR(seeThrough.g, 128, 3);
    EXPECT_LE(tinted.r, 3);
    EXPECT_NEAR(tinted.g, 128, 3);
    expectPixels(frame, {{30, 10, kRed}, {10, 190, kRed}});
    const Color4B mixed = at(frame, 10, 10);
    EXPECT_NEAR(mixed.r, 127, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
}

// The pictures a first frame needs are decoded side by side: each shows where it is drawn, and one that cannot
// be decoded draws nothing and is reported once.
TEST(Offscreen, PicturesFirstDrawnTogetherEachShowAndADamagedOneIsReportedOnce) {
    ScratchDir pictures;
    ASSERT_TRUE(rendertest::writeSolidJpeg(pictures / "green.jpg", 40, 20, Color4B(0, 255, 0, 255)));
    ASSERT_TRUE(rendertest::writeSolidPng(pictures / "blue.png", 40, 20, Color4B(0, 0, 255, 255)));
    {
        // A PNG header over bytes that are no picture.
        ASSERT_TRUE(rendertest::writeSolidPng(pictures / "damaged.png", 40, 20, Color4B(255, 255, 0, 255)));
        std::FILE* f = std::fopen((pictures / "damaged.png").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 40, SEEK_SET);
        const char junk[] = "not the picture data at all, and as many bytes as it had";
        std::fwrite(junk, 1, sizeof junk, f);
        std::fclose(f);
    }
    Log::Capture capture;
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        const std::pair<const char*, Vec2> placed[] = {
            {"green.jpg", Vec2(50, 150)}, {"blue.png", Vec2(150, 150)}, {"damaged.png", Vec2(100, 50)}};
        for (const auto& [name, at] : placed) {
            Sprite* sprite = Sprite::create(pictures / name);
            ASSERT_NE(sprite, nullptr) << name;
            sprite->setPosition(at);
            scene->addChild(sprite);
        }
    });
    const Color4B green = at(frame, 50, 150);
    EXPECT_GE(green.g, 252);
    EXPECT_LE(green.r + green.b, 6);
    expectPixels(frame, {{150, 150, kBlue}, {100, 50, kBlack}});
    EXPECT_EQ(capture.count("cannot decode picture"), 1u);
}

TEST(Offscreen, BoldAndOutlinedTextFillsItsBoxAndStaysCentred) {
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        Image frame;
        Rect box;
        runOffscreen(frame, [&](Scene* scene) {
            Label* label = Label::createWithTTF("Guess The Word", rendertest::kFont, 20);
            label->setTextColor(Color4B(255, 255, 255, 255));
            if (bold) label->enableBold();
            label->enableOutline(Color4B(0, 0, 0, 255), 2);
            label->setPosition(100, 100);
            scene->addChild(label);
            Size size = label->getContentSize();
            box = Rect(100 - size.width / 2, 100 - size.height / 2, size.width, size.height);
        });
        ASSERT_EQ(frame.getWidth(), 200);
        int left = 200, right = -1;
        for (int y = 80; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (at(frame, float(x), float(y)).r > 200) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left);
        // The white ink spans the box less its outline, give or take a pixel or two of bold spill.
        EXPECT_NEAR(left, box.getMinX() + 2, 3);
        EXPECT_NEAR(right + 1, box.getMaxX() - 2, 3);
    }
}

TEST(Offscreen, RenderTextureOrientation) {
    ScratchDir pictures;
    // Top half red, bottom half green.
    ASSERT_TRUE(rendertest::writePng(pictures / "split.png", 20, 20, [](int, int y) {
        return y < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    }));
    Image frame;
    runOffscreen(frame, [&](Scene* scene) {
        Sprite* source = Sprite::create(pictures / "split.png");
        source->setPosition(10, 10);  // the texture's own lower-left corner space
        RenderTexture* rt = RenderTexture::create(20, 20);
        rt->retain();
        rt->beginWithClear(0, 0, 0, 0);
        source->visit();
        rt->end();
        Sprite* shown = rt->getSprite();
        rt->setPosition(40, 90);  // getSprite() covers the render texture's box
        scene->addChild(rt);
        Sprite* copy = Sprite::createWithTexture(shown->getTexture());
        copy->setPosition(150, 100);
        scene->addChild(copy);
        rt->release();
    });
    // getSprite() upright (red on top); a plain sprite of the texture upside down.
    expectPixels(frame, {{50, 105, kRed}, {50, 95, kGreen}, {150, 105, kGreen}, {150, 95, kRed}});
}

TEST(Offscreen, ClippingShowsChildrenOnlyInsideTheStencil) {
    Image frame;
    runOffscreen(frame, [](Scene* scene) {
        DrawNode* stencil = DrawNode::create();
        stencil->drawDot(Vec2(100, 100), 40, Color4F::WHITE);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 200, 200));
        scene->addChild(clip);
        DrawNode* band = DrawNode::create();
        band->drawSolidRect(Vec2(0, 0), Vec2(200, 20), Color4F::WHITE);
        ClippingNode* inverted = ClippingNode::create(band);
        inverted->setInverted(true);
        inverted->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 200, 40));
        scene->addChild(inverted);
    });
    // Inside the dot yellow, outside black; the inverted clip hides its band and shows the rest.
    expectPixels(frame, {{100, 100, kYellow}, {100, 135, kYellow}, {100, 150, kBlack}, {20, 180, kBlack},
                         {10, 10, kBlack}, {10, 30, kBlue}});
}

TEST(Offscreen, SoundIsRecordedNotPlayed) {
    // With the dummy driver a mixer device would open, so only the offscreen rule keeps SDL audio closed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool audioOpened = true;
    Image frame;
    runOffscreen(frame, [&](Scene*) {
        AudioEngine::getInstance()->setEffectsVolume(0.5f);
        audioOpened = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    });
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audioOpened);
}

}  // namespace
