/*
 * Loads particle systems from generated property lists, steps them through simulated frames and
 * checks how many particles live, where they are and what is drawn. A helper writes the
 * description and its picture to disk; a system is then created from that file, placed at (540,
 * 960) and added to the scene. Counts rest on frames of 1/60 s, so the base rate of 60 per second
 * means one birth per frame. A system has to be in the scene before stepping a frame makes it
 * emit.
 */
#include <map>

#include "WidgetTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "tests/support/ParamNames.h"

using namespace engine;

namespace {

class ParticleTest : public widgettest::WidgetTest {
protected:
    // Writes particles/<name>.plist from the base description with some keys replaced.
    std::string description(const std::string& name, const std::map<std::string, std::string>& changes = {}) {
        // The base effect emits without end (duration -1) at maxParticles / particleLifespan = 60
        // / 1 = 60 per second. Changing either of these two keys changes the rate, and with it the
        // counts to expect.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "60"},          {"duration", "-1"},
            {"emitterType", "0"},            {"angle", "90"},
            {"angleVariance", "30"},         {"speed", "100"},
            {"speedVariance", "20"},         {"gravityx", "0"},
            {"gravityy", "-50"},             {"radialAcceleration", "0"},
            {"radialAccelVariance", "0"},    {"tangentialAcceleration", "0"},
            {"tangentialAccelVariance", "0"}, {"sourcePositionx", "0"},
            {"sourcePositiony", "0"},        {"sourcePositionVariancex", "10"},
            {"sourcePositionVariancey", "0"}, {"particleLifespan", "1"},
            {"particleLifespanVariance", "0"}, {"startParticleSize", "16"},
            {"startParticleSizeVariance", "4"}, {"finishParticleSize", "4"},
            {"finishParticleSizeVariance", "0"}, {"rotationStart", "0"},
            {"rotationStartVariance", "90"}, {"rotationEnd", "0"},
            {"rotationEndVariance", "0"},    {"startColorRed", "1"},
            {"startColorGreen", "0.5"},      {"startColorBlue", "0"},
            {"startColorAlpha", "1"},        {"finishColorAlpha", "0"},
            {"blendFuncSource", "770"},      {"blendFuncDestination", "1"},
            {"maxRadius", "0"},              {"minRadius", "0"},
            {"rotatePerSecond", "0"},
        };
        std::string texture = "spark.png";
        // An empty value drops its key from the file. That holds for the texture name as well,
        // since an empty one is not written below.
        for (const auto& [key, value] : changes) {
            if (key == "textureFileName") texture = value;
            else if (value.empty()) keys.erase(key);
            else keys[key] = value;
        }
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (const auto& [key, value] : keys) xml += "<key>" + key + "</key><real>" + value + "</real>\n";
        if (!texture.empty()) xml += "<key>textureFileName</key><string>" + texture + "</string>\n";
        xml += "</dict></plist>\n";
        // The picture is written even when a case names another texture, so "nothere.png" fails
        // because of the name and not because there is no picture at all.
        picture("particles/spark.png", 32, 32);
        text("particles/" + name + ".plist", xml);
        return "particles/" + name + ".plist";
    }
    // Returns null when creation fails, and then adds nothing to the scene. The file is test.plist
    // each time, so a call overwrites the description left by the one before.
    ParticleSystemQuad* addSystem(const std::map<std::string, std::string>& changes = {}) {
        auto* system = ParticleSystemQuad::create(description("test", changes));
        if (system) {
            system->setPosition(540, 960);
            scene->addChild(system);
        }
        return system;
    }
};

TEST_F(ParticleTest, ReadsTheDescription) {
    ParticleSystemQuad* system = addSystem({{"emitterType", "1"}, {"maxRadius", "40"}, {"rotatePerSecond", "90"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 60);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 60);
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getGravity(), Vec2(0, -50));
    EXPECT_FLOAT_EQ(system->getStartRadius(), 40);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 90);
    EXPECT_EQ(system->getPosVar(), Vec2(10, 0));
    EXPECT_EQ(system->getStartColor(), Color4F(1, 0.5f, 0, 1));
    EXPECT_TRUE(system->isBlendAdditive());
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getAnchorPoint(), Vec2::ZERO);
}

TEST_F(ParticleTest, EmitsAtMaxOverLifespanUntilFull) {
    ParticleSystemQuad* system = addSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
    driver.stepFrames(30);
    EXPECT_EQ(system->getParticleCount(), 30);
    // Lifespan 1 s: from then on, each frame one is born and the oldest, in its 60th frame, dies.
    driver.stepFrames(90);
    EXPECT_EQ(system->getParticleCount(), 59);
    // Half the rate gives 0.5 births per frame, so 30 frames yield 15. Without the reset the
    // particles still alive would be mixed into that count.
    system->setEmissionRate(30);
    system->resetSystem();
    driver.stepFrames(30);
    EXPECT_EQ(system->getParticleCount(), 15);
}

TEST_F(ParticleTest, StopEndsEmissionAndLiveParticlesFinish) {
    ParticleSystemQuad* system = addSystem();
    driver.stepFrames(30);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // After 10 more frames the oldest particle is 40 frames old, short of its 60, so all 30 live
    // on. Another 60 frames take even the youngest past its end.
    driver.stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 30);
    driver.stepFrames(60);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_NE(system->getParent(), nullptr);
}

TEST_F(ParticleTest, ResetClearsAndRestarts) {
    ParticleSystemQuad* system = addSystem();
    driver.stepFrames(20);
    system->stopSystem();
    // The reset acts within the call: the count is 0 and emission is on again before a frame is
    // stepped.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isActive());
    driver.stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 10);
}

TEST_F(ParticleTest, AFiniteDurationStopsItAndAutoRemoveTakesItAway) {
    // The rate becomes 60 / 0.5 = 120 per second, two births per frame, and 0.25 s is 15 frames.
    // The system is therefore still active after 14 frames and stops in the 15th, with 2 x 15
    // particles out.
    ParticleSystemQuad* system = addSystem({{"duration", "0.25"}, {"particleLifespan", "0.5"}});
    system->setAutoRemoveOnFinish(true);
    driver.stepFrames(14);
    EXPECT_TRUE(system->isActive());
    driver.step();
    EXPECT_FALSE(system->isActive());
    int emitted = system->getParticleCount();
    EXPECT_EQ(emitted, 30);  // 120 per second for 0.25 s
    // The oldest particles are now 25 frames old, under the 30 frames of a 0.5 s life, so none has
    // died yet.
    driver.stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), emitted);
    driver.stepFrames(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Both systems run side by side in the same frames. If they drew from one shared random sequence
// they would get different numbers, so equality shows that each has a repeatable sequence of its
// own.
TEST_F(ParticleTest, SameDescriptionSameParticles) {
    ParticleSystemQuad* a = addSystem();
    ParticleSystemQuad* b = addSystem();
    driver.stepFrames(45);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (std::size_t i = 0; i < a->getParticles().size(); ++i) {
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
        EXPECT_EQ(a->getParticles()[i].size, b->getParticles()[i].size);
    }
    // The particles differ from one another: the generator is used.
    EXPECT_NE(a->getParticles()[0].pos, a->getParticles()[1].pos);
}

TEST_F(ParticleTest, GravityModeMovesParticlesAndRadiusModeCirclesTheEmitter) {
    ParticleSystemQuad* gravity = addSystem({{"angleVariance", "0"}, {"speedVariance", "0"}, {"gravityy", "0"}});
    driver.stepFrames(30);
    // The oldest particle has flown up at 100 units/s for 0.5 s.
    float highest = 0;
    for (const auto& p : gravity->getParticles()) highest = std::max(highest, p.pos.y);
    // One frame of flight is 100 / 60, about 1.67 units, so a tolerance of 1 still catches an age
    // that is wrong by a single frame.
    EXPECT_NEAR(highest, 50, 1);

    gravity->removeFromParent();
    // Equal start and end radii hold a particle at distance 40 for its whole life; the rotation
    // changes only its angle.
    ParticleSystemQuad* radius = addSystem({{"emitterType", "1"}, {"maxRadius", "40"}, {"minRadius", "40"},
                                             {"rotatePerSecond", "180"}});
    driver.stepFrames(20);
    for (const auto& p : radius->getParticles()) EXPECT_NEAR(p.pos.length(), 40, 0.01);
}

TEST_F(ParticleTest, FreeParticlesStayInTheWorldWhileGroupedOnesFollowTheEmitter) {
    ParticleSystemQuad* system =
        addSystem({{"speed", "0"}, {"speedVariance", "0"}, {"gravityy", "0"}, {"sourcePositionVariancex", "0"}});
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::FREE);
    driver.step();
    ASSERT_EQ(system->getParticleCount(), 1);
    system->setPosition(640, 960);
    const auto& p = system->getParticles()[0];
    // The emitter went from x 540 to 640 while the particle stayed behind, which puts it at (-100,
    // 0) in node space. startPos has to pass through the reference transform before pos is added.
    EXPECT_EQ(system->referenceToNodeTransform().apply(p.startPos) + p.pos, Vec2(-100, 0));
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    // The reset discards the particle born under FREE, so the one examined next is born grouped.
    // It moves along from 640 to 740 and stays at the emitter's origin.
    system->resetSystem();
    driver.step();
    system->setPosition(740, 960);
    const auto& q = system->getParticles()[0];
    EXPECT_EQ(system->referenceToNodeTransform().apply(q.startPos) + q.pos, Vec2(0, 0));
}

TEST_F(ParticleTest, DrawsOneTexturedQuadPerParticle) {
    ParticleSystemQuad* system = addSystem();
    driver.stepFrames(10);
    const DrawList& list = director()->getDrawList();
    std::size_t indices = 0;
    for (const auto& command : list.commands()) {
        if (command.kind != DrawList::Command::Kind::Triangles) continue;
        EXPECT_EQ(command.texture, system->getTexture());
        EXPECT_EQ(command.blend, BlendMode::Additive);
        // A quad takes 6 indices. Summing over the commands keeps the check independent of how the
        // quads are split into batches.
        indices += command.indexCount;
    }
    EXPECT_EQ(indices, 6u * 10);
}

TEST_F(ParticleTest, NormalBlendWhenTheDestinationIsNotOne) {
    ParticleSystemQuad* system = addSystem({{"blendFuncDestination", "771"}});
    EXPECT_FALSE(system->isBlendAdditive());
}

TEST_F(ParticleTest, TheSimulationRunsOnlyWhileInTheRunningScene) {
    auto* system = ParticleSystemQuad::create(description("idle"));
    ASSERT_NE(system, nullptr);
    // No parent holds the system yet, so the test keeps its own reference over the 10 frames and
    // gives it up only after addChild.
    system->retain();
    driver.stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 0);
    scene->addChild(system);
    system->release();
    driver.stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 10);
}

struct BadLoad {
    const char* name;
    std::map<std::string, std::string> changes;
    bool writeGarbage;
};

void PrintTo(const BadLoad& b, std::ostream* out) { *out << b.name; }

class ParticleLoadFailure : public ParticleTest, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(ParticleLoadFailure, CreateFailsWithOneLogLine) {
    std::string file = description("bad", GetParam().changes);
    if (GetParam().writeGarbage) text(file, "<plist><dict><key>maxParticles</key>");
    std::size_t before = logLines();
    // Calling initWithFile directly shows its false result; the object has no other owner, so the
    // test deletes it. This attempt and the create call each add one log line.
    auto* system = new ParticleSystemQuad();
    EXPECT_FALSE(system->initWithFile(file)) << GetParam().name;
    delete system;
    EXPECT_EQ(ParticleSystemQuad::create(file), nullptr);
    EXPECT_EQ(logLines(), before + 2) << GetParam().name;
}

// 2000000000 still fits a 32-bit int and 1e30 does not, so the two exercise different limits. A
// nan compares false with every number, so a check for count <= 0 alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleLoadFailure,
    ::testing::Values(BadLoad{"malformed", {}, true},
                      BadLoad{"missing texture", {{"textureFileName", "nothere.png"}}, false},
                      BadLoad{"no texture name", {{"textureFileName", ""}}, false},
                      BadLoad{"no particles", {{"maxParticles", "0"}}, false},
                      BadLoad{"negative count", {{"maxParticles", "-5"}}, false},
                      // Counts no effect needs must fail cleanly, not reserve gigabytes or overflow the cast.
                      BadLoad{"huge count", {{"maxParticles", "2000000000"}}, false},
                      BadLoad{"count beyond int", {{"maxParticles", "1e30"}}, false},
                      BadLoad{"count not a number", {{"maxParticles", "nan"}}, false}),
    paramnames::Printed());

TEST_F(ParticleTest, AMissingDescriptionIsNamedInTheLog) {
    std::size_t before = logLines();
    EXPECT_EQ(ParticleSystemQuad::create("particles/none.plist"), nullptr);
    auto log = driver.log();
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_NE(log.back().text.find("particles/none.plist"), std::string::npos);
}

TEST_F(ParticleTest, TheTextureIsFoundBesideTheDescriptionFirst) {
    picture("spark.png", 8, 8);  // same name at the root: the one beside the description wins
    ParticleSystemQuad* system = addSystem();
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
    // Loading the root picture by name shows that it could be found, so the width of 32 above came
    // from the search order.
    system->setTexture(TextureCache::getInstance()->addImage("spark.png"));
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
}

}  // namespace
