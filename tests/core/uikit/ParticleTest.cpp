// The two-texture particle system, its periodic reset and scaling, and the systems built for a sublevel.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Fixture.h"
#include "core/CustomParticleSystemQuad.h"
#include "core/GlobalSettingManager.h"
#include "core/ParticleSysManager.h"
#include "data/ExtractFilesManager.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "sqldb/Database.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Compares the custom particle system with a plain one loaded from the same description, times its
// texture swaps and restarts in frames, and checks what ParticleSysManager builds from database
// rows. The timing tests put a system into the scene and step the driver, so every expectation can
// be given as a number of 1/60 s frames. The sublevel tests prepare files and rows between two
// launches and recreate the managers, so that the second launch works from the prepared data.
const char* const kEffect = "particles/Snow1.plist";  // endless
const char* const kImage1 = "particles/Feather1.png";
const char* const kImage2 = "particles/Feather2.png";

class ParticleTest : public uikittest::LoadedGameTest {
protected:
    engine::Texture2D* texture(const char* file) {
        return engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
    // Both scale factors are 1 here, which leaves the description's values as they are. The frame
    // counts in the tests start from the resetSystem call, so a test should not step the driver
    // before its own measurement begins.
    CustomParticleSystemQuad* running(int mode, int resetInterval) {
        auto* system = CustomParticleSystemQuad::create(mode, kEffect, kImage1, kImage2, resetInterval, 1, 1);
        EXPECT_NE(system, nullptr);
        scene()->addChild(system, 100);
        system->resetSystem();
        return system;
    }
};

TEST_F(ParticleTest, ScalesSizesSpeedsAndAccelerationsAndTheSpread) {
    // Serves as the yardstick: expected values are computed from it, so no number from the
    // description has to be repeated here.
    engine::ParticleSystemQuad* plain = engine::ParticleSystemQuad::create(kEffect);
    ASSERT_NE(plain, nullptr);
    // The two factors differ so that mixing them up would show: 0.5 goes to gravity, speeds,
    // accelerations and sizes, 2 to the position variance alone.
    auto* scaled = CustomParticleSystemQuad::create(0, kEffect, "", "", 0, 0.5f, 2.0f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->getGravity().x, plain->getGravity().x * 0.5f);
    EXPECT_FLOAT_EQ(scaled->getGravity().y, plain->getGravity().y * 0.5f);
    // Getter pointers paired with a name, so one loop covers them and a failure still says which
    // value was wrong.
    const std::pair<float (engine::ParticleSystem::*)() const, const char*> halved[] = {
        {&engine::ParticleSystem::getSpeed, "speed"},
        {&engine::ParticleSystem::getSpeedVar, "speed var"},
        {&engine::ParticleSystem::getTangentialAccel, "tangential"},
        {&engine::ParticleSystem::getTangentialAccelVar, "tangential var"},
        {&engine::ParticleSystem::getRadialAccel, "radial"},
        {&engine::ParticleSystem::getRadialAccelVar, "radial var"},
        {&engine::ParticleSystem::getStartSize, "start size"},
        {&engine::ParticleSystem::getStartSizeVar, "start size var"},
        {&engine::ParticleSystem::getEndSize, "end size"},
        {&engine::ParticleSystem::getEndSizeVar, "end size var"},
    };
    for (const auto& [get, name] : halved) EXPECT_FLOAT_EQ((scaled->*get)(), (plain->*get)() * 0.5f) << name;
    EXPECT_FLOAT_EQ(scaled->getPosVar().x, plain->getPosVar().x * 2.0f);
    EXPECT_FLOAT_EQ(scaled->getPosVar().y, plain->getPosVar().y * 2.0f);
    EXPECT_EQ(scaled->getTexture(), plain->getTexture());  // mode 0 keeps the description's texture
}

TEST_F(ParticleTest, AMissingDescriptionGivesNoSystem) {
    // A description that cannot be loaded is reported as null, not as an empty system, so callers
    // have to check the result.
    EXPECT_EQ(CustomParticleSystemQuad::create(1, "particles/None.plist", kImage1, kImage2, 1, 1, 1), nullptr);
}

TEST_F(ParticleTest, ModeOneSwapsItsTwoTexturesEveryTenthOfASecond) {
    // The reset interval of 3 s is longer than the 0.9 s this test lasts, so no restart falls into
    // the swaps.
    CustomParticleSystemQuad* system = running(1, 3);
    // Textures are compared by pointer, which relies on the cache returning the same object for
    // the same file.
    engine::Texture2D* first = texture(kImage1);
    engine::Texture2D* second = texture(kImage2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<engine::Texture2D*> seen;
    for (int n = 0; n < 4; ++n) {
        // Six frames are 0.1 s, one swap. The samples come at frames 6, 12, 18 and 24, and the
        // first swap selects the first image.
        driver().stepFrames(6);
        seen.push_back(system->getTexture());
    }
    EXPECT_EQ(seen, (std::vector<engine::Texture2D*>{first, second, first, second}));
    system->stopSystem();
    // Half a second would hold five more swaps, an odd number, so a timer still running would
    // leave the first texture in place instead of the second.
    driver().advance(0.5);
    EXPECT_EQ(system->getTexture(), second);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleTest, ModesOneAndTwoRestartTheirEmissionEveryResetInterval) {
    for (int mode : {1, 2}) {
        CustomParticleSystemQuad* system = running(mode, 1);
        engine::Texture2D* start = system->getTexture();
        // 59 frames are about 0.98 s, so the elapsed time is above 0.9 but the restart has not
        // come. The 60th frame completes the interval and takes it back to nearly zero.
        driver().stepFrames(59);
        EXPECT_GT(system->getElapsed(), 0.9f) << mode;
        driver().step();  // 1 s: the emission starts again
        EXPECT_LT(system->getElapsed(), 0.05f) << mode;
        // Mode 2 restarts without swapping. Mode 1 is left out, as its texture changes during that
        // second.
        if (mode == 2) {
            EXPECT_EQ(system->getTexture(), start);
        }
        system->stopSystem();
        // Stopping has to cancel both timers: a reset timer left running would start the emission
        // again after the stop.
        EXPECT_FALSE(system->isScheduled(engine::schedule_selector(&CustomParticleSystemQuad::onInvokeResetSystem)));
        EXPECT_FALSE(system->isScheduled(engine::schedule_selector(&CustomParticleSystemQuad::onSwitchTextureloop)));
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, NoSystemsBeforeTheArchiveWasUnpacked) {
    // The game is loaded but the particle files are not unpacked, and the answer is an empty list
    // rather than entries without a system.
    EXPECT_TRUE(ParticleSysManager::getInstance()->GetParticleSystems(1).empty());
}

// A later start with unpacked particle files and two effect rows for sublevel 1, one without a file name.
class SublevelParticles : public gametest::GameTest,
                          public ::testing::WithParamInterface<std::pair<uikittest::LayoutClass, float>> {
protected:
    // The order of the steps matters. The first launch has to come before the database is opened,
    // because the open flags allow no creation; endRun finishes that launch before its files are
    // changed from outside; and the second launch finds the finished files and rows.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        endRun();
        const fs::path particles = fs::path(writableDir()) / "particles";
        fs::create_directories(particles);
        const fs::path source = fs::path(resourceDir()) / "common" / "particles";
        for (const char* file : {"Snow1.plist", "snow.png", "Feather1.png", "Feather2.png"})
            fs::copy_file(source / file, particles / file);
        {
            // The inner scope ends the connection before the game is launched again.
            sqldb::Connection db;
            ASSERT_TRUE(db.open(writableDir() + "CDB.db", SQLITE_OPEN_READWRITE, content::kTestPassphrase,
                                content::kTestPassphraseLength));
            // Sublevel 1 gets one complete row and one without an effect name. The row for
            // sublevel 2 must not turn up in the result, so the expected count is 2, not 3.
            ASSERT_TRUE(db.exec("INSERT INTO ParticleEffect (Sublevelid, Type, Effect, Image1, Image2, TriggerReset) "
                                "VALUES (1, 1, 'Snow1.plist', 'Feather1.png', 'Feather2.png', 4), "
                                "(1, 0, '', '', '', 0), (2, 0, 'Snow1.plist', '', '', 0)"));
        }
        // Singletons survive a launch within one process, so both are dropped to keep knowledge
        // from the first launch out of the second.
        ExtractFilesManager::destroyInstance();
        ParticleSysManager::destroyInstance();
        ASSERT_TRUE(launch(GetParam().first.frame));
        ASSERT_TRUE(finishLoading());
        ExtractFilesManager::getInstance()->Initialize();
        // Asserted here so that a failed preparation is not mistaken for a wrong result in the
        // test body.
        ASSERT_TRUE(ExtractFilesManager::getInstance()->IsParticlesExtracted());
    }
    // Drops the managers again, so the next test does not meet state that belongs to this one's
    // particle files.
    void TearDown() override {
        ExtractFilesManager::destroyInstance();
        ParticleSysManager::destroyInstance();
        GameTest::TearDown();
    }
};

TEST_P(SublevelParticles, EveryRowWithAFileGetsASystemScaledForTheLayoutClass) {
    std::vector<_ParticleEffects> effects = ParticleSysManager::getInstance()->GetParticleSystems(1);
    // The row without a file name still yields an entry, with a null particleSystem, so users of
    // the list must check the pointer.
    ASSERT_EQ(effects.size(), 2u);
    auto* system = dynamic_cast<CustomParticleSystemQuad*>(effects[0].particleSystem);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getMode(), 1);
    EXPECT_EQ(system->getParent(), nullptr);  // not added to any scene
    EXPECT_EQ(effects[1].particleSystem, nullptr);

    engine::ParticleSystemQuad* plain =
        engine::ParticleSystemQuad::create(ExtractFilesManager::getInstance()->GetParticlesPath() + "Snow1.plist");
    ASSERT_NE(plain, nullptr);
    // The same factor applies to sizes, speeds and the spread: 0.5 in the first layout class and 1
    // in the other three. A start size of 40 would thus become 20 in the first class and stay 40
    // elsewhere.
    const float scale = GetParam().second;
    EXPECT_FLOAT_EQ(system->getStartSize(), plain->getStartSize() * scale);
    EXPECT_FLOAT_EQ(system->getSpeed(), plain->getSpeed() * scale);
    EXPECT_FLOAT_EQ(system->getPosVar().x, plain->getPosVar().x * scale);
}

INSTANTIATE_TEST_SUITE_P(LayoutClasses, SublevelParticles,
                         ::testing::Values(std::make_pair(uikittest::kLayoutClasses[0], 0.5f),
                                           std::make_pair(uikittest::kLayoutClasses[1], 1.0f),
                                           std::make_pair(uikittest::kLayoutClasses[2], 1.0f),
                                           std::make_pair(uikittest::kLayoutClasses[3], 1.0f)),
                         [](const auto& info) { return std::string(info.param.first.name); });

}  // namespace
