// Offscreen runs draw only the frames whose pixels are asked for. Every frame is still stepped and visited, so
// what a capture shows must be exactly what drawing every frame shows, however the run ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Capture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::ScratchDir;

namespace {

enum class Ending { FrameCount, EndInAStep, EndBetweenFramesAfterAPictureGoes };

struct SceneRun {
    Ending ending = Ending::FrameCount;
    int frames = 20;        // frame count, or the frame after which the run ends
    int captureEvery = 0;
    bool drawEveryFrame = false;
    bool canvas = true;  // without it no picture goes away when the scene ends
};

struct Outcome {
    int status = -1;
    uint64_t drawn = 0;
    std::string dir;  // the last frame is last.png, every Nth frame_NNNNNN.png
};

// A scene that changes every frame in each way the renderer caches something: a moving picture, a counter
// label (text rasters), a render texture redrawn each step (when `withCanvas`), a stencil clip, and a picture that
// may go away.
void buildChangingScene(Scene* scene, const std::string& pictures, bool withCanvas, Sprite*& doomed) {
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255), 200, 200));
    Sprite* mover = Sprite::create(pictures + "blue.png");
    mover->setPosition(20, 150);
    mover->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(120, 0))));
    scene->addChild(mover);
    Label* counter = Label::createWithTTF("0", rendertest::kFont, 24);
    counter->setPosition(60, 60);
    scene->addChild(counter);
    RenderTexture* canvas = withCanvas ? RenderTexture::create(40, 40) : nullptr;
    if (canvas) {
        canvas->setPosition(150, 60);
        scene->addChild(canvas);
    }
    DrawNode* stencil = DrawNode::create();
    stencil->drawDot(Vec2(150, 110), 15, Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 200, 200));
    scene->addChild(clip);
    doomed = Sprite::create(pictures + "green.png");
    doomed->setPosition(100, 20);
    scene->addChild(doomed);
    // A scaled copy made once through a render texture that then goes (as screens make theirs at load).
    Sprite* source = Sprite::create(pictures + "blue.png");
    source->setScale(2, 1);
    source->setPosition(20, 10);
    RenderTexture* copier = RenderTexture::create(40, 20);
    copier->begin();
    source->visit();
    copier->end();
    Sprite* copy = Sprite::createWithTexture(copier->getSprite()->getTexture());
    copy->setPosition(30, 100);
    scene->addChild(copy);
    // A trail: each step stamps the canvas, as it is then, at a new place, without clearing; at step 5 a picture
    // that goes away at once is stamped too.
    RenderTexture* trail = canvas ? RenderTexture::create(80, 40) : nullptr;
    std::shared_ptr<Sprite> stamp;  // kept out of the scene by the step below
    if (trail) {
        stamp.reset(Sprite::createWithTexture(canvas->getSprite()->getTexture()), [](Sprite* s) { s->release(); });
        stamp->retain();
        trail->setPosition(100, 100);
        scene->addChild(trail);
    }
    auto frame = std::make_shared<int>(0);
    scene->schedule(
        [=](float) {
            ++*frame;
            counter->setString(std::to_string(*frame));
            if (!canvas) return;
            canvas->beginWithClear(float(*frame % 7) / 7, 0.5f, float(*frame % 3) / 3, 1);
            canvas->end();
            stamp->setScale(0.25f);
            stamp->setPosition(float(5 + (*frame * 9) % 70), float(5 + (*frame * 5) % 30));
            trail->begin();
            stamp->visit();  // as the canvas is now
            if (*frame == 5) {
                TextureCache* cache = TextureCache::getInstance();
                Sprite* passing = Sprite::create(pictures + "red.png");
                passing->setPosition(60, 30);
                passing->visit();
                trail->end();
                cache->removeTexture(passing->getTexture());
                return;
            }
            trail->end();
        },
        "change");
}

Outcome runScene(const SceneRun& run, const std::string& pictures, ScratchDir& dir) {
    Sprite* doomed = nullptr;
    int stepped = 0;
    rendertest::LambdaApp app;
    app.body = [&] {
        Scene* scene = Director::getInstance()->getRunningScene();
        buildChangingScene(scene, pictures, run.canvas, doomed);
        if (run.ending == Ending::EndInAStep)
            scene->schedule(
                [&](float) {
                    if (++stepped == run.frames) Director::getInstance()->end();
                },
                "end");
    };
    RunOptions options;
    options.offscreen = true;
    options.frameSize = Size(200, 200);
    options.writablePath = dir.path;
    options.capturePath = dir / "last.png";
    options.captureEvery = run.captureEvery;
    options.captureDir = dir.path;
    options.frames = run.ending == Ending::FrameCount ? run.frames : run.frames + 10;
    engine::sdl::SdlBackend backend;
    backend.setDrawEveryFrame(run.drawEveryFrame);
    int between = 0;
    if (run.ending == Ending::EndBetweenFramesAfterAPictureGoes)
        backend.setBetweenFrames([&](double) {
            if (between++ != run.frames) return;
            // The last drawn frame still shows the picture; it goes before that frame was ever asked for.
            Texture2D* texture = doomed->getTexture();
            doomed->removeFromParent();
            TextureCache::getInstance()->removeTexture(texture);
            Director::getInstance()->end();
        });
    Outcome outcome;
    outcome.status = backend.run(app, options);
    outcome.drawn = backend.framesDrawn();
    outcome.dir = dir.path;
    return outcome;
}

void expectSamePicture(const std::string& a, const std::string& b) {
    Image left, right;
    ASSERT_TRUE(left.initWithImageFile(a)) << a;
    ASSERT_TRUE(right.initWithImageFile(b)) << b;
    ASSERT_EQ(left.getWidth(), right.getWidth());
    ASSERT_EQ(left.getHeight(), right.getHeight());
    EXPECT_TRUE(left.getData() == right.getData()) << a << " differs from " << b;
}

class DrawOnDemand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rendertest::writeSolidPng(pictures / "blue.png", 20, 20, Color4B(0, 0, 255, 255)));
        ASSERT_TRUE(rendertest::writeSolidPng(pictures / "green.png", 30, 20, Color4B(0, 255, 0, 255)));
        ASSERT_TRUE(rendertest::writeSolidPng(pictures / "red.png", 16, 16, Color4B(255, 0, 0, 255)));
    }
    ScratchDir pictures;
};

struct EndingCase {
    const char* name;
    SceneRun run;
    std::vector<std::string> everyNth;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class DrawOnDemandEndings : public DrawOnDemand, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(DrawOnDemandEndings, CapturesEqualThoseOfARunDrawingEveryFrame) {
    SceneRun lazy = GetParam().run;
    SceneRun eager = lazy;
    eager.drawEveryFrame = true;
    ScratchDir lazyDir, eagerDir;
    Outcome a = runScene(lazy, pictures.path, lazyDir);
    Outcome b = runScene(eager, pictures.path, eagerDir);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_LT(a.drawn, b.drawn);
    expectSamePicture(lazyDir / "last.png", eagerDir / "last.png");
    for (const std::string& name : GetParam().everyNth) expectSamePicture(lazyDir / name, eagerDir / name);
    if (lazy.ending == Ending::EndBetweenFramesAfterAPictureGoes) {
        Image last;
        ASSERT_TRUE(last.initWithImageFile(lazyDir / "last.png"));
        EXPECT_EQ(last.getPixel(100, 200 - 1 - 20), Color4B(0, 255, 0, 255)) << "the picture that went is still shown";
    }
}

const EndingCase kEndings[] = {
    {"AfterTheFrameCount", {Ending::FrameCount, 20, 0, false}, {}},
    {"EveryNthThenTheFrameCount", {Ending::FrameCount, 20, 7, false}, {"frame_000007.png", "frame_000014.png"}},
    {"EndedInsideAStep", {Ending::EndInAStep, 13, 0, false}, {}},
    {"EndedInsideAStepWhileEveryPictureStays", {Ending::EndInAStep, 13, 0, false, false}, {}},
    {"EndedBetweenFramesAfterAPictureWent", {Ending::EndBetweenFramesAfterAPictureGoes, 11, 0, false}, {}},
    {"EveryNthThenEndedBetweenFrames", {Ending::EndBetweenFramesAfterAPictureGoes, 11, 4, false},
     {"frame_000004.png", "frame_000008.png"}},
};

INSTANTIATE_TEST_SUITE_P(Endings, DrawOnDemandEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// How many frames a run of 30 frames draws: only those whose pixels somebody asks for.
struct CountCase {
    const char* name;
    bool lastFrame;
    int captureEvery;
    std::vector<int> screenCapturesAt;  // frame numbers before which the scene asks for a screen capture
    bool drawEveryFrame;
    uint64_t drawn;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class DrawOnDemandCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(DrawOnDemandCounts, OnlyFramesSomebodyReadsAreDrawn) {
    const CountCase& c = GetParam();
    ScratchDir dir;
    rendertest::LambdaApp app;
    int answered = 0;
    app.body = [&] {
        Scene* scene = Director::getInstance()->getRunningScene();
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100, 200));
        auto frame = std::make_shared<int>(0);
        scene->schedule(
            [&, frame](float) {
                ++*frame;
                for (int at : c.screenCapturesAt)
                    if (at == *frame) utils::captureScreen([&](bool ok, const std::string&) { answered += ok; },
                                                           "shot" + std::to_string(at) + ".png");
            },
            "ask");
    };
    RunOptions options;
    options.offscreen = true;
    options.frameSize = Size(200, 200);
    options.frames = 30;
    options.writablePath = dir.path;
    options.captureDir = dir.path;
    options.captureEvery = c.captureEvery;
    if (c.lastFrame) options.capturePath = dir / "last.png";
    engine::sdl::SdlBackend backend;
    backend.setDrawEveryFrame(c.drawEveryFrame);
    ASSERT_EQ(backend.run(app, options), 0);
    EXPECT_EQ(backend.framesDrawn(), c.drawn);
    EXPECT_EQ(answered, int(c.screenCapturesAt.size()));
}

const CountCase kCounts[] = {
    {"NothingAskedNothingDrawn", false, 0, {}, false, 0},
    {"TheLastFrameOnly", true, 0, {}, false, 1},
    {"EveryTenth", false, 10, {}, false, 3},
    {"EveryTenthAndTheLastWhichIsOneOfThem", true, 10, {}, false, 3},
    {"EveryTenthAndAnotherLast", true, 7, {}, false, 5},
    {"ScreenCapturesSharingAFrameOrNot", false, 0, {5, 5, 6}, false, 2},
    {"DrawingEveryFrameAsAWindowDoes", true, 0, {}, true, 30},
};

INSTANTIATE_TEST_SUITE_P(Counts, DrawOnDemandCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
