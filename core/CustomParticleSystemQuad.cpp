/*
 * Loads a particle description, scales it to the wanted size and, depending on the mode, keeps it
 * going with timers. resetSystem() starts the timers and the emission, stopSystem() ends both. The
 * timer callbacks restart the emission through the base class and swap between the two textures
 * loaded in initWithFile().
 */
#include "core/CustomParticleSystemQuad.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"

namespace {
constexpr int kSwitchingMode = 1;
constexpr int kResettingMode = 2;
}  // namespace

CustomParticleSystemQuad* CustomParticleSystemQuad::create(int mode, const std::string& file,
                                                           const std::string& image1, const std::string& image2,
                                                           int resetInterval, float sizeScale, float spreadScale) {
    auto* system = new (std::nothrow) CustomParticleSystemQuad();
    if (system && system->initWithFile(file, mode, image1, image2, resetInterval, sizeScale, spreadScale)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

CustomParticleSystemQuad::~CustomParticleSystemQuad() {
    if (_secondTexture) _secondTexture->release();
}

bool CustomParticleSystemQuad::initWithFile(const std::string& file, int mode, const std::string& image1,
                                            const std::string& image2, int resetInterval, float sizeScale,
                                            float spreadScale) {
    _mode = mode;
    if (mode == kResettingMode) {
        _resetInterval = static_cast<float>(resetInterval);
    } else if (mode == kSwitchingMode) {
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        _firstTexture = cache->addImage(image1);
        _secondTexture = cache->addImage(image2);
        // This reference is given back in the destructor, which also runs when create() deletes a
        // system whose file failed to load.
        if (_secondTexture) _secondTexture->retain();
        _resetInterval = static_cast<float>(resetInterval);
    }
    if (!engine::ParticleSystemQuad::initWithFile(file)) return false;

    engine::Vec2 gravity = getGravity();
    // Speeds, accelerations and sizes share one factor while lifetimes are left alone, so the
    // effect keeps its shape: with sizeScale 0.5 a speed of 200 becomes 100 and a particle travels
    // half as far.
    setGravity(engine::Vec2(gravity.x * sizeScale, gravity.y * sizeScale));
    setSpeed(getSpeed() * sizeScale);
    setSpeedVar(getSpeedVar() * sizeScale);
    setTangentialAccel(getTangentialAccel() * sizeScale);
    setTangentialAccelVar(getTangentialAccelVar() * sizeScale);
    setRadialAccel(getRadialAccel() * sizeScale);
    setRadialAccelVar(getRadialAccelVar() * sizeScale);
    setStartSize(getStartSize() * sizeScale);
    setStartSizeVar(getStartSizeVar() * sizeScale);
    setEndSize(getEndSize() * sizeScale);
    setEndSizeVar(getEndSizeVar() * sizeScale);
    engine::Vec2 spread = getPosVar();
    // The emission area has its own factor, so particles can start over a wider region without
    // growing.
    setPosVar(engine::Vec2(spread.x * spreadScale, spread.y * spreadScale));
    return true;
}

void CustomParticleSystemQuad::resetSystem() {
    if (_mode == kSwitchingMode) {
        schedule(engine::schedule_selector(&CustomParticleSystemQuad::onSwitchTextureloop), 0.1f);
        schedule(engine::schedule_selector(&CustomParticleSystemQuad::onInvokeResetSystem), _resetInterval);
    } else if (_mode == kResettingMode) {
        schedule(engine::schedule_selector(&CustomParticleSystemQuad::onInvokeResetSystem), _resetInterval);
    }
    engine::ParticleSystemQuad::resetSystem();
}

void CustomParticleSystemQuad::stopSystem() {
    // Without removing the timers, the next reset interval would start the emission again after
    // the stop.
    if (_mode == kSwitchingMode) {
        unschedule(engine::schedule_selector(&CustomParticleSystemQuad::onSwitchTextureloop));
        unschedule(engine::schedule_selector(&CustomParticleSystemQuad::onInvokeResetSystem));
    } else if (_mode == kResettingMode) {
        unschedule(engine::schedule_selector(&CustomParticleSystemQuad::onInvokeResetSystem));
    }
    engine::ParticleSystemQuad::stopSystem();
}

void CustomParticleSystemQuad::onSwitchTextureloop(float) {
    // Any texture other than the first is followed by the first, which also covers the one in use
    // before the first tick. A full cycle takes 0.2 s.
    setTexture(getTexture() == _firstTexture ? _secondTexture : _firstTexture);
}

// Calls the base class directly, so the timers keep their rhythm and are not scheduled again.
void CustomParticleSystemQuad::onInvokeResetSystem(float) { engine::ParticleSystemQuad::resetSystem(); }
