// What pictures cost the renderer: a picture file is decoded only when a frame first draws it, the renderer keeps
// no decoded copy beside its device copy, and it lets that copy go once the frame lists stop showing it for a
// while, decoding it again, with the same pixels, when it comes back. Render textures hold pixels found nowhere else, so
// they stay however long they go undrawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr int kSide = 64;

class PictureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_EVENTS);
        ASSERT_TRUE(rendertest::writeSolidPng(dir / "red.png", 16, 16, Color4B(250, 0, 0, 255)));
        renderer = SdlRenderer::create(nullptr, Size(kSide, kSide));
        ASSERT_NE(renderer, nullptr);
        renderer->setView(Size(kSide, kSide), 1);
        picture = TextureCache::getInstance()->addImage(dir / "red.png");
        ASSERT_NE(picture, nullptr);
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setPosition(kSide / 2, kSide / 2);
        sprite->visit(withPicture, AffineTransform::identity());
    }
    void TearDown() override {
        renderer.reset();
        TextureCache::getInstance()->removeAllTextures();
        SDL_Quit();
    }
    Color4B centre() {
        Image frame;
        return renderer->readFrame(frame) ? frame.getPixel(kSide / 2, kSide / 2) : Color4B(0, 0, 0, 0);
    }
    void drawEmptyFrames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) renderer->renderFrame(empty);
    }

    engine::testing::Driver driver;
    rendertest::ScratchDir dir;
    std::unique_ptr<SdlRenderer> renderer;
    Texture2D* picture = nullptr;
    DrawList withPicture, empty;
};

TEST_F(PictureMemory, DecodedOnlyWhenAFrameDrawsIt) {
    EXPECT_EQ(picture->getImage(), nullptr);
    EXPECT_FALSE(renderer->holdsTexture(picture->getId()));
    renderer->renderFrame(withPicture);
    EXPECT_TRUE(renderer->holdsTexture(picture->getId()));
    EXPECT_EQ(picture->getImage(), nullptr);  // the device copy is the only one
    EXPECT_EQ(centre(), Color4B(250, 0, 0, 255));
}

TEST_F(PictureMemory, LetGoAfterFramesWithoutItAndDecodedAgainWhenItReturns) {
    renderer->renderFrame(withPicture);
    drawEmptyFrames(SdlRenderer::kKeepPictureFrames);
    EXPECT_TRUE(renderer->holdsTexture(picture->getId())) << "kept while its screen may still come back";
    drawEmptyFrames(1);
    EXPECT_FALSE(renderer->holdsTexture(picture->getId()));
    EXPECT_EQ(renderer->texturesHeld(), 0u);
    renderer->renderFrame(withPicture);
    EXPECT_TRUE(renderer->holdsTexture(picture->getId()));
    EXPECT_EQ(centre(), Color4B(250, 0, 0, 255));
}

// A window stepping faster than real time, or an offscreen run, draws few of the lists it is handed: a picture
// the screens on show still draw stays however rarely a frame is drawn, and goes once they stop drawing it.
TEST_F(PictureMemory, APictureInListsThatAreNotDrawnStays) {
    renderer->renderFrame(withPicture);
    renderer->setDrawOnDemand(true);
    for (uint64_t i = 0; i < 3 * SdlRenderer::kKeepPictureFrames; ++i) renderer->renderFrame(withPicture);
    EXPECT_TRUE(renderer->holdsTexture(picture->getId()));
    EXPECT_EQ(centre(), Color4B(250, 0, 0, 255));
    drawEmptyFrames(SdlRenderer::kKeepPictureFrames + 1);
    EXPECT_FALSE(renderer->holdsTexture(picture->getId()));
}

TEST_F(PictureMemory, RenderTexturesStayHoweverLongTheyGoUndrawn) {
    Texture2D* canvas = new Texture2D();
    ASSERT_TRUE(canvas->initWithSize(8, 8));
    const Color4B green(0, 200, 0, 255);
    renderer->clearTexture(canvas, green);
    drawEmptyFrames(3 * SdlRenderer::kKeepPictureFrames);
    EXPECT_TRUE(renderer->holdsTexture(canvas->getId()));
    DrawList list;
    Sprite* sprite = Sprite::createWithTexture(canvas);
    sprite->setPosition(kSide / 2, kSide / 2);
    sprite->visit(list, AffineTransform::identity());
    renderer->renderFrame(list);
    EXPECT_EQ(centre(), green);
    canvas->release();
}

}  // namespace
