// Sprite sheets, frames, textures and sprites built on them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::ScratchDir;

namespace {

// Builds the plist entry of one frame, with format 3 keys for 3 and format 2 keys for any other
// value. The rect and size go in as plain text, unchecked, so a test can pass malformed ones. The
// size serves as both trimmed and source size, with no offset, so the frame counts as untrimmed.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated, const std::string& size,
                       int format) {
    if (format == 3)
        return "<key>" + name + "</key><dict><key>textureRect</key><string>" + rect +
               "</string><key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "<key>spriteSize</key><string>" + size +
               "</string><key>spriteSourceSize</key><string>" + size + "</string></dict>";
    // Here the trimmed area is a rect, so a size of {20,10} is written as {{0,0},{20,10}}.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string><key>sourceSize</key><string>" + size +
           "</string></dict>";
}

// Wraps the entries in a whole plist. The stated size is that of the Sheet.png made in SetUp, and
// the texture name is given relative to the folder the plist is in.
std::string sheet(const std::string& frames, int format, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>size</key><string>{64,32}</string><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>\n";
}

// Gives each test its own directory with one two-coloured sheet in it, and an engine that looks
// there for its files.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<engine::testing::Driver>();
        files = FileUtils::getInstance();
        // From here on relative names such as "sheets/Sheet.png" resolve inside the scratch
        // directory.
        files->setDefaultResourceRootPath(dir.path);
        // The folder must exist before the picture is saved into it.
        ASSERT_TRUE(files->createDirectory(dir / "sheets"));
        // 64x32: left half red, right half blue.
        ASSERT_TRUE(rendertest::writePng(dir / "sheets/Sheet.png", 64, 32, [](int x, int) {
            return x < 32 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
        }));
    }
    // A failed assertion in here marks the test as failed but returns only from this helper, so
    // the test body goes on.
    void writeSheet(const std::string& name, const std::string& text) {
        ASSERT_TRUE(files->writeStringToFile(text, dir / name));
    }
    // Declared before the driver and so destroyed after it: the files stay in place until the
    // engine is gone.
    ScratchDir dir;
    std::unique_ptr<engine::testing::Driver> driver;
    FileUtils* files = nullptr;
};

TEST_F(SheetTest, BothFormatsGiveTheSameFrameGeometry) {
    for (int format : {2, 3}) {
        // Both rounds use the same frame names, and the cache keeps the first frame of a name.
        // Without this the second round would check the frames left by the first.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The rotated frame's rect gives its upright size, 12 by 18, although it takes up 18 by 12
        // pixels in the sheet.
        std::string frames = frameEntry("Plain.png", "{{2,4},{20,10}}", false, "{20,10}", format) +
                             frameEntry("Turned.png", "{{40,2},{12,18}}", true, "{12,18}", format);
        writeSheet("sheets/Sheet.plist", sheet(frames, format, "Sheet.png"));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/Sheet.plist")) << format;
        SpriteFrame* plain = SpriteFrameCache::getInstance()->getSpriteFrameByName("Plain.png");
        SpriteFrame* turned = SpriteFrameCache::getInstance()->getSpriteFrameByName("Turned.png");
        ASSERT_TRUE(plain && turned) << format;
        EXPECT_EQ(plain->getRect(), Rect(2, 4, 20, 10));
        EXPECT_FALSE(plain->isRotated());
        EXPECT_EQ(turned->getRect(), Rect(40, 2, 12, 18));
        EXPECT_TRUE(turned->isRotated());
        EXPECT_EQ(turned->getOriginalSize(), Size(12, 18));
        // Frames of one sheet share one texture, whose size is that of the whole sheet.
        EXPECT_EQ(plain->getTexture(), turned->getTexture());
        EXPECT_EQ(plain->getTexture()->getContentSize(), Size(64, 32));
    }
}

TEST_F(SheetTest, SpriteMeasuresItsFrameAndMapsRotatedCornersClockwise) {
    writeSheet("sheets/Sheet.plist",
               sheet(frameEntry("Turned.png", "{{40,2},{12,18}}", true, "{12,18}", 2), 2, "Sheet.png"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/Sheet.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("Turned.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite reports the upright size, so rotation in the sheet does not show in layout.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 18));
    DrawList list;
    // Drawn with the identity transform, so the vertex positions are the sprite's own coordinates,
    // with y pointing up.
    sprite->draw(list, AffineTransform::identity());
    ASSERT_EQ(list.vertices().size(), 4u);
    // Stored turned clockwise in a 18x12 region at (40, 2): the picture's top-left is the region's top-right.
    const auto& v = list.vertices();
    // Turns sheet pixels, with y pointing down, into fractions of the 64 by 32 sheet: (58, 2)
    // becomes (0.90625, 0.0625).
    auto uv = [](float x, float y) { return Vec2(x / 64, y / 32); };
    // The stored region spans x 40 to 58 and y 2 to 14. Each corner takes the coordinates of the
    // region's corner one turn clockwise from it, so going from left to right in the picture means
    // going down in the sheet.
    EXPECT_EQ(v[2].position, Vec2(0, 18));  // top-left corner
    EXPECT_EQ(v[2].texCoord, uv(58, 2));
    EXPECT_EQ(v[3].texCoord, uv(58, 14));   // top-right
    EXPECT_EQ(v[0].texCoord, uv(40, 2));    // bottom-left
    EXPECT_EQ(v[1].texCoord, uv(40, 14));   // bottom-right
}

TEST_F(SheetTest, FlipsSwapTextureCoordinates) {
    Sprite* sprite = Sprite::create("sheets/Sheet.png");
    ASSERT_NE(sprite, nullptr);
    // Unflipped, the bottom-left vertex would read (0, 1), as texture y points down. A horizontal
    // flip changes only x, a vertical one only y.
    sprite->setFlippedX(true);
    DrawList list;
    sprite->draw(list, AffineTransform::identity());
    EXPECT_EQ(list.vertices()[0].texCoord, Vec2(1, 1));  // bottom-left shows the texture's bottom-right
    // Undone first so that the second drawing shows the vertical flip alone; both together would
    // give (1, 0).
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    // A new list, so that vertex 0 belongs to the second drawing.
    DrawList flipped;
    sprite->draw(flipped, AffineTransform::identity());
    EXPECT_EQ(flipped.vertices()[0].texCoord, Vec2(0, 0));
}

TEST_F(SheetTest, SetTextureBringsTheNewPicturesSize) {
    ASSERT_TRUE(rendertest::writeSolidPng(dir / "big.png", 30, 50, Color4B::WHITE));
    Sprite* sprite = Sprite::create("sheets/Sheet.png");
    ASSERT_NE(sprite, nullptr);
    // A rect that matches neither picture, so if it outlived the change of texture the checks
    // below would show it.
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setTexture("big.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 50));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 50));
}

TEST_F(SheetTest, TexturelessSpriteWithRectIsASolidRectangle) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    // Without a texture there is nothing to measure, so the size stays zero until a rect is set.
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    sprite->setTextureRect(Rect(0, 0, 10, 4));
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setOpacity(128);
    DrawList list;
    sprite->draw(list, AffineTransform::identity());
    ASSERT_EQ(list.commands().size(), 1u);
    // A null texture marks the command as a plain coloured fill.
    EXPECT_EQ(list.commands()[0].texture, nullptr);
    // The opacity goes into alpha only; the colour channels are not scaled by it.
    EXPECT_EQ(list.vertices()[3].color, Color4B(10, 20, 30, 128));
    EXPECT_EQ(list.vertices()[3].position, Vec2(10, 4));
}

TEST_F(SheetTest, HeaderSizesEqualDecodedSizes) {
    // Unequal, odd sides, so a swapped or rounded width and height would be noticed.
    ASSERT_TRUE(rendertest::writeSolidPng(dir / "odd.png", 37, 21, Color4B::WHITE));
    // Only the size matters, so the surface is not painted. 45 by 17 is no multiple of JPEG's 8
    // pixel blocks, so a size rounded up to whole blocks would not match.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 45, 17, 32, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SaveJPG(s, (dir / "photo.jpg").c_str(), 85), 0);
    SDL_FreeSurface(s);
    for (const char* name : {"odd.png", "photo.jpg"}) {
        Texture2D* header = TextureCache::getInstance()->addImage(name);
        ASSERT_NE(header, nullptr) << name;
        EXPECT_EQ(header->getImage(), nullptr) << name;  // loading a picture decodes nothing
        Size fromHeader = header->getContentSize();
        Image decoded;
        // Decodes from the path the texture recorded, so both sizes come from the same file.
        ASSERT_TRUE(decoded.initWithImageFile(header->getPath())) << name;
        EXPECT_EQ(decoded.getWidth(), int(fromHeader.width)) << name;
        EXPECT_EQ(decoded.getHeight(), int(fromHeader.height)) << name;
    }
}

TEST_F(SheetTest, TextureCacheSharesByFullPath) {
    Texture2D* a = TextureCache::getInstance()->addImage("sheets/Sheet.png");
    // The full path of the file that was named relative to the resource root above. The cache must
    // see the two as one.
    Texture2D* b = TextureCache::getInstance()->addImage(dir / "sheets/Sheet.png");
    // Checked first because two failed loads would both be null and compare equal.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
}

TEST_F(SheetTest, DuplicateFrameNameKeepsTheFirstAndWarns) {
    // The same frame name with different rects in two sheets, so the rect found later tells which
    // frame was kept.
    writeSheet("sheets/A.plist", sheet(frameEntry("Same.png", "{{0,0},{4,4}}", false, "{4,4}", 2), 2, "Sheet.png"));
    writeSheet("sheets/B.plist", sheet(frameEntry("Same.png", "{{8,8},{6,6}}", false, "{6,6}", 2), 2, "Sheet.png"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/A.plist"));
    // Started after the first sheet is loaded, so it records only what the second one logs.
    Log::Capture capture;
    // A duplicate name is not a failure: the sheet still loads and only a warning is logged.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/B.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("Same.png")->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(capture.count("Same.png"), 1u);
}

// Every bad input: one log line naming what is missing or malformed, and a failed create.
TEST_F(SheetTest, BadInputLogsOneLineAndFails) {
    ASSERT_TRUE(files->writeStringToFile("not a picture at all", dir / "bad.png"));
    // Well formed up to the point where it is cut off, with its elements left open.
    ASSERT_TRUE(files->writeStringToFile("<plist><dict><key>frames</key>", dir / "broken.plist"));
    // The frame entry itself is good; it is the sheet's picture that does not exist.
    writeSheet("noTexture.plist", sheet(frameEntry("X.png", "{{0,0},{4,4}}", false, "{4,4}", 2), 2, "Gone.png"));
    // One number in the rect is a word. This plist lies in the root, so the texture name includes
    // the folder.
    writeSheet("badRect.plist", sheet(frameEntry("Y.png", "{{0,0},{four,4}}", false, "{4,4}", 2), 2, "sheets/Sheet.png"));
    // create tells whether the input was accepted, and named is the text its single log line must
    // contain. For a bad rect that is the frame's name, not the plist's.
    struct Case {
        const char* what;
        std::function<bool()> create;
        const char* named;
    };
    const Case cases[] = {
        {"missing picture", [] { return Sprite::create("missing.png") != nullptr; }, "missing.png"},
        {"malformed picture", [] { return Sprite::create("bad.png") != nullptr; }, "bad.png"},
        {"missing frame", [] { return Sprite::createWithSpriteFrameName("Nope.png") != nullptr; }, "Nope.png"},
        {"missing plist", [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none.plist"); }, "none.plist"},
        {"malformed plist", [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("broken.plist"); }, "broken.plist"},
        {"missing sheet texture", [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("noTexture.plist"); }, "Gone.png"},
        {"malformed frame rect", [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("badRect.plist"); }, "Y.png"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so one entry means one for this input. A second line, say
        // from a caller repeating the failure, would break the count.
        Log::Capture capture;
        EXPECT_FALSE(c.create()) << c.what;
        EXPECT_EQ(capture.entries().size(), 1u) << c.what;
        EXPECT_EQ(capture.count(c.named), 1u) << c.what;
    }
    // A rejected sheet must leave no frames behind, not even a frame whose own entry was valid.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("X.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("Y.png"), nullptr);
}

TEST(ImageHeader, RejectsTruncatedAndForeignData) {
    // The data stops two bytes after the IHDR tag, before a width and height could be complete.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0};
    const unsigned char jpegNoFrame[] = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    ImageHeader header;
    EXPECT_FALSE(readImageHeader(png, sizeof png, header));
    EXPECT_FALSE(readImageHeader(jpegNoFrame, sizeof jpegNoFrame, header));
    EXPECT_FALSE(readImageHeader(gif, sizeof gif, header));
    // No data at all must be refused without reading through the null pointer.
    EXPECT_FALSE(readImageHeader(nullptr, 0, header));
}

// A picture is decoded only as the format its header names. Each case is a valid PNG or JPEG header with an SVG
// document where the image library looks for one (a JPEG comment segment, a PNG text chunk), before any NUL byte.
TEST(ImageDecoding, UsesOnlyTheDecoderOfTheFormatTheHeaderNames) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
        "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>";
    // Pads with spaces, as resize would otherwise add NUL bytes. The length of 255 is tied to the
    // comment segment below: a JPEG segment length counts its own two bytes, so 0x0101 = 257
    // covers exactly this text. Change both together.
    svg.resize(255, ' ');
    // Taking ints lets characters and values above 127 stand in one list without narrowing errors;
    // each is then cut to a byte.
    auto bytesOf = [](std::initializer_list<int> values) {
        std::vector<unsigned char> out;
        for (int v : values) out.push_back(static_cast<unsigned char>(v));
        return out;
    };
    // Appends the parts in the order given, with nothing between them.
    auto join = [](std::vector<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> out;
        for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    const std::vector<unsigned char> text(svg.begin(), svg.end());
    // SOI, a comment segment of 255 bytes holding the SVG, then a 4x4 frame header.
    const std::vector<unsigned char> jpeg = join({bytesOf({0xFF, 0xD8, 0xFF, 0xFE, 0x01, 0x01}), text,
                                                  bytesOf({0xFF, 0xC0, 0, 11, 8, 0, 4, 0, 4, 1, 1, 0x11, 0})});
    // Signature and a 4x4 IHDR, then the SVG where the next chunk would begin.
    const std::vector<unsigned char> png = join(
        {bytesOf({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 4, 8,
                  6, 0, 0, 0, 0, 0, 0, 0}),
         text});
    // Holds references to the two byte vectors, which must therefore outlive the cases.
    const struct {
        const char* what;
        const std::vector<unsigned char>& bytes;
        ImageFormat format;
    } cases[] = {{"JPEG header, SVG body", jpeg, ImageFormat::JPEG}, {"PNG header, SVG body", png, ImageFormat::PNG}};
    for (const auto& c : cases) {
        ImageHeader header;
        // The header has to be accepted first. Otherwise the decoding below could fail because of
        // the header and show nothing about which decoder was used.
        ASSERT_TRUE(readImageHeader(c.bytes.data(), c.bytes.size(), header)) << c.what;
        EXPECT_EQ(header.format, c.format) << c.what;
        Log::Capture capture;
        Image image;
        // Success would mean that the SVG had been found and drawn in spite of the header. The
        // name passed in has no file behind it and serves to identify the picture in the log line.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), "mixed")) << c.what;
        EXPECT_EQ(capture.count("cannot decode picture mixed"), 1u) << c.what;
    }
}

}  // namespace
