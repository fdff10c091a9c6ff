// Drawing and text: draw-list build and offscreen render of a 2,000-sprite scene; label creation.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {
// Times four steps of drawing: walking a scene of 2,000 sprites into a draw list, rendering such a
// list offscreen, creating a wrapped label and changing a label's text. The two sprite benchmarks
// share one picture and one scene builder. The scene root and the label that is changed are
// retained before their loops and released after them.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string writePicture() {
    std::string path = "/tmp/lexavine-render-bench.png";
    std::vector<uint8_t> px(64 * 64 * 4, 200);
    Image image;
    image.initWithRawData(std::move(px), 64, 64);
    image.saveToPNG(path);
    return path;
}

// 2,000 sprites under 20 parents, tinted and rotated, in a 1080x1920 scene.
Node* buildScene(Texture2D* texture) {
    Node* root = Node::create();
    for (int p = 0; p < 20; ++p) {
        Node* parent = Node::create();
        // The integer division p / 4 picks the row, giving 4 columns by 5 rows of 270 by 380
        // cells; parent 19 sits at (810, 1520). Its sprites reach at most (243, 342) from there,
        // so their positions stay inside the cell.
        parent->setPosition(float(p % 4) * 270, float(p / 4) * 380);
        root->addChild(parent);
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(float(i % 10) * 27, float(i / 10) * 38);
            s->setRotation(float(i * 7 % 360));
            s->setColor(Color3B(uint8_t(i * 2), 200, uint8_t(255 - i)));
            parent->addChild(s);
        }
    }
    return root;
}

void BM_DrawListBuild2000Sprites(benchmark::State& state) {
    engine::testing::Driver driver;
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture());
    Node* root = buildScene(texture);
    root->retain();
    DrawList list;
    for (auto _ : state) {
        // The list is reused, so without this each visit would add to the sprites of the one
        // before.
        list.clear();
        root->visit(list, AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
    }
    root->release();
}
BENCHMARK(BM_DrawListBuild2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_OffscreenRender2000Sprites(benchmark::State& state) {
    engine::testing::Driver driver;
    SDL_Init(SDL_INIT_EVENTS);
    {
        Texture2D* texture = TextureCache::getInstance()->addImage(writePicture());
        Node* root = buildScene(texture);
        root->retain();
        DrawList list;
        root->visit(list, AffineTransform::identity());
        auto renderer = SdlRenderer::create(nullptr, Size(1080, 1920));
        renderer->setView(Size(1080, 1920), 1);
        for (auto _ : state) renderer->renderFrame(list);
        root->release();
        // The textures go while the renderer still exists; the renderer and the list then end with
        // this block, ahead of SDL_Quit.
        TextureCache::getInstance()->removeAllTextures();
    }
    SDL_Quit();
}
BENCHMARK(BM_OffscreenRender2000Sprites)->Unit(benchmark::kMillisecond);

// One label of 200 characters wrapped at 972 units (warm font cache).
void BM_LabelCreate200CharsWrapped(benchmark::State& state) {
    engine::testing::Driver driver;
    std::string text;
    const char* words[] = {"puzzle", "letters", "circle", "swipe", "board", "vine", "word", "bonus"};
    // One round of the eight words with their spaces is 50 characters, so the loop stops after
    // four rounds at exactly 200. The resize cuts the text only if a changed word list overshoots.
    for (int i = 0; text.size() < 200; ++i) text += std::string(words[i % 8]) + " ";
    text.resize(200);
    Label::createWithTTF(text, kFont, 48, Size(972, 0));
    for (auto _ : state) {
        Label* label = Label::createWithTTF(text, kFont, 48, Size(972, 0));
        benchmark::DoNotOptimize(label->getContentSize());
        // Frees the label of this iteration, so that labels do not pile up over the run; the cost
        // of freeing is part of the time.
        PoolManager::drain();
    }
}
BENCHMARK(BM_LabelCreate200CharsWrapped)->Unit(benchmark::kMicrosecond);

void BM_LabelSetString(benchmark::State& state) {
    engine::testing::Driver driver;
    Label* label = Label::createWithTTF("Score 0", kFont, 40);
    label->retain();
    int n = 0;
    // The number makes the text differ on every iteration, so no call is given the string the
    // label already shows.
    for (auto _ : state) label->setString("Score " + std::to_string(++n));
    label->release();
}
BENCHMARK(BM_LabelSetString)->Unit(benchmark::kMicrosecond);

}  // namespace
