/*
 * Draws its own pictures, then builds a scene from them. The shapes and a particle plist are
 * written to a folder under the writable path first, and the sprites, button, slider and particles
 * are loaded from there by path, so the writing has to come before the rest. Labels, sprites, the
 * slider and the particles are tested for null and left out when they could not be made. After the
 * scene is returned, only the button's callback still works on it, through a tap counter and the
 * status label it keeps pointers to.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#if __has_include("engine/scene/ParticleSystemQuad.h")
#include "engine/scene/ParticleSystemQuad.h"
// Set only where the particle header exists, so a build without it still compiles and the scene
// just lacks the sparks.
#define LEXAVINE_DEMO_PARTICLES 1
#endif

using namespace engine;

namespace lexavine {
namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A rounded rectangle (radius r, r = h/2 gives a pill or a disc) in one colour, soft-edged.
bool writeShape(const std::string& path, int w, int h, float r, Color4B c) {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // (cx, cy) is the pixel centre clamped to the rectangle inset by r, so the distance to
            // it is what rounds the corners. For the 420x140 button with r 70, pixel (0, 0) clamps
            // to (70, 70), is about 98.3 away and stays clear. r may be at most half the shorter
            // side, or the two limits cross.
            float cx = std::fmin(std::fmax(x + 0.5f, r), w - r), cy = std::fmin(std::fmax(y + 0.5f, r), h - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel: full at d = r - 0.5, half at d = r, nothing from r +
            // 0.5 on.
            float cover = std::fmin(1.f, std::fmax(0.f, r - d + 0.5f));
            uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            // Only alpha takes the coverage. The colour stays at full strength up to the rim, so
            // the soft edge does not darken.
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = uint8_t(c.a * cover);
        }
    Image image;
    return image.initWithRawData(std::move(px), w, h) && image.saveToPNG(path);
}

// Returns the folder with its trailing slash, so callers append bare file names.
std::string writeAssets() {
    auto* files = FileUtils::getInstance();
    std::string dir = files->getWritablePath() + "demo/";
    files->createDirectory(dir);
    // White, so that the ring's discs can each be tinted from the same picture. The particle plist
    // names it too, without a folder, and is written beside it.
    writeShape(dir + "ball.png", 64, 64, 32, Color4B::WHITE);
    writeShape(dir + "button.png", 420, 140, 70, Color4B(245, 184, 61, 255));
    writeShape(dir + "button_sel.png", 420, 140, 70, Color4B(183, 121, 31, 255));
    writeShape(dir + "bar.png", 700, 36, 18, Color4B(60, 60, 70, 255));
    writeShape(dir + "progress.png", 700, 36, 18, Color4B(107, 191, 89, 255));
    writeShape(dir + "thumb.png", 72, 72, 36, Color4B(255, 243, 214, 255));
    files->writeStringToFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>120</integer><key>duration</key><real>-1</real><key>emitterType</key><integer>0</integer>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real><key>speed</key><real>260</real><key>speedVariance</key><real>60</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-180</real><key>radialAcceleration</key><real>0</real><key>radialAccelVariance</key><real>0</real>
<key>tangentialAcceleration</key><real>0</real><key>tangentialAccelVariance</key><real>0</real>
<key>sourcePositionx</key><real>0</real><key>sourcePositiony</key><real>0</real><key>sourcePositionVariancex</key><real>40</real><key>sourcePositionVariancey</key><real>0</real>
<key>particleLifespan</key><real>1.2</real><key>particleLifespanVariance</key><real>0.3</real>
<key>startParticleSize</key><real>40</real><key>startParticleSizeVariance</key><real>10</real><key>finishParticleSize</key><real>8</real><key>finishParticleSizeVariance</key><real>0</real>
<key>rotationStart</key><real>0</real><key>rotationStartVariance</key><real>0</real><key>rotationEnd</key><real>0</real><key>rotationEndVariance</key><real>0</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.7</real><key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceRed</key><real>0</real><key>startColorVarianceGreen</key><real>0.2</real><key>startColorVarianceBlue</key><real>0</real><key>startColorVarianceAlpha</key><real>0</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.2</real><key>finishColorBlue</key><real>0.1</real><key>finishColorAlpha</key><real>0</real>
<key>finishColorVarianceRed</key><real>0</real><key>finishColorVarianceGreen</key><real>0</real><key>finishColorVarianceBlue</key><real>0</real><key>finishColorVarianceAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>maxRadius</key><real>0</real><key>maxRadiusVariance</key><real>0</real><key>minRadius</key><real>0</real><key>minRadiusVariance</key><real>0</real>
<key>rotatePerSecond</key><real>0</real><key>rotatePerSecondVariance</key><real>0</real>
<key>textureFileName</key><string>ball.png</string>
</dict></plist>
)",
                              dir + "spark.plist");
    return dir;
}

// Null when the label could not be created, so each caller tests the result before using it.
Label* label(const std::string& text, float size, const Vec2& at) {
    Label* l = Label::createWithTTF(text, kFont, size, Size::ZERO, TextHAlignment::CENTER);
    if (l) l->setPosition(at);
    return l;
}
}  // namespace

Scene* createDemoScene() {
    std::string dir = writeAssets();
    Scene* scene = Scene::create();
    const float w = kDemoWidth, h = kDemoHeight;
    // Order -1 keeps the background behind the children added without an order.
    scene->addChild(LayerColor::create(Color4B(31, 77, 54, 255), w, h), -1);

    if (Label* title = label("Lexavine engine", 96, Vec2(w / 2, h - 200))) {
        title->enableOutline(Color4B(27, 27, 31, 255), 4);
        scene->addChild(title);
    }
    // Kept outside an if block because the button's callback below needs it too, null or not.
    Label* status = label("Tap the button", 54, Vec2(w / 2, h - 340));
    if (status) scene->addChild(status);

    // Sprites: a ring of tinted discs.
    for (int i = 0; i < 8; ++i) {
        if (Sprite* s = Sprite::create(dir + "ball.png")) {
            // Steps of 45 degrees: i = 2 gives a quarter turn and puts the disc at (540, 1220),
            // straight above the centre (540, 960).
            float a = float(i) * 3.14159265f / 4;
            s->setPosition(w / 2 + 260 * std::cos(a), h / 2 + 260 * std::sin(a));
            s->setScale(1.5f);
            // At i = 7 the red is 239 and the green 95, so the casts to a byte lose nothing. More
            // discs would need smaller steps.
            s->setColor(Color3B(uint8_t(120 + 17 * i), uint8_t(200 - 15 * i), 220));
            scene->addChild(s);
        }
    }
    DrawNode* line = DrawNode::create();
    // The ends lie 200 from the centre, inside the ring: a disc is 64 * 1.5 = 96 wide, so its
    // inner edge is 260 - 48 = 212 away.
    line->drawSegment(Vec2(w / 2 - 200, h / 2), Vec2(w / 2 + 200, h / 2), 10, Color4F(1, 1, 1, 0.8f));
    line->drawDot(Vec2(w / 2, h / 2), 30, Color4F(0.96f, 0.72f, 0.24f, 1));
    scene->addChild(line);

    // A button.
    Sprite* normal = Sprite::create(dir + "button.png");
    Sprite* selected = Sprite::create(dir + "button_sel.png");
    if (normal && selected) {
        // On the heap because the callback runs long after this function has returned, when a
        // local counter would be gone.
        int* taps = new int(0);
        // The callback holds status as a bare pointer, so the label has to stay alive for as long
        // as the button can be tapped.
        auto* item = MenuItemSprite::create(normal, selected, [status, taps](Ref*) {
            ++*taps;
            if (status) status->setString("Taps: " + std::to_string(*taps));
        });
        item->setName("demoButton");
        // Half of the button picture's 420x140, which centres the text on it. The two change
        // together.
        if (Label* text = label("Play", 60, Vec2(210, 70))) item->addChild(text);
        Menu* menu = Menu::create(item);
        menu->setPosition(Vec2(w / 2, 520));
        scene->addChild(menu);
        scene->setUserData(taps);  // released with the process
    }

    // A slider.
    if (auto* slider = ui::Slider::create()) {
        slider->loadBarTexture(dir + "bar.png");
        slider->loadProgressBarTexture(dir + "progress.png");
        slider->loadSlidBallTextures(dir + "thumb.png");
        slider->setPercent(40);
        slider->setPosition(Vec2(w / 2, 300));
        slider->setName("demoSlider");
        scene->addChild(slider);
    }

#ifdef LEXAVINE_DEMO_PARTICLES
    if (auto* particles = ParticleSystemQuad::create(dir + "spark.plist")) {
        particles->setPosition(Vec2(w / 2, 760));
        scene->addChild(particles);
    }
#endif
    return scene;
}

}  // namespace lexavine
