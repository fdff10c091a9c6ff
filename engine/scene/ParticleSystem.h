#pragma once
// A particle emitter loaded from a property-list description and simulated in engine time as the node's
// per-frame update. Every system draws its randomness from its own seeded generator, so two systems built from
// the same description behave identically. Drawing is left to subclasses (ParticleSystemQuad).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// GL blend factors as written in particle descriptions.
struct BlendFunc {
    unsigned src = 770;  // GL_SRC_ALPHA
    unsigned dst = 771;  // GL_ONE_MINUS_SRC_ALPHA
    bool isAdditive() const { return dst == 1; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: live particles stay where they were born in the world; RELATIVE: they follow the parent;
    // GROUPED: they move with the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    struct Particle {
        Vec2 pos;        // relative to the emitter origin at birth
        Vec2 startPos;   // emitter reference point at birth (world for FREE, parent space for RELATIVE)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Reads the description (name resolved through the search paths) and its texture, which is looked up
    // beside the description first. False, with one log line naming the file, when anything is missing or wrong.
    virtual bool initWithFile(const std::string& plistFile);
    // `directory` (may be empty) is where the texture is looked for first.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory, const std::string& name);

    // Clears the particles and starts emitting again.
    virtual void resetSystem();
    // Ends emission; live particles finish their lives.
    virtual void stopSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return static_cast<int>(_particles.size()) >= _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Maps the particles' birth reference points (Particle::startPos) into node space: a particle is drawn at
    // referenceToNodeTransform().apply(startPos) + pos. Honours the position type.
    AffineTransform referenceToNodeTransform() const;

    void setRandomSeed(uint64_t seed) { _random = seed; }

    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    bool isBlendAdditive() const { return _blendFunc.isAdditive(); }

    // --- emission ---
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    float getElapsed() const { return _elapsed; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    const Vec2& getPosVar() const { return _posVar; }

    // --- life, size, spin, colour ---
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

    // --- gravity mode ---
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccelVar(float accel) { _tangentialAccelVar = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float accel) { _radialAccelVar = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }

    // --- radius mode ---
    void setStartRadius(float radius) { _startRadius = radius; }
    float getStartRadius() const { return _startRadius; }
    void setStartRadiusVar(float radius) { _startRadiusVar = radius; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setEndRadius(float radius) { _endRadius = radius; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadiusVar(float radius) { _endRadiusVar = radius; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }

    void onEnter() override;
    void update(float dt) override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    void addParticle(const Vec2& reference);
    // The emitter's reference point now: world position (FREE), position in the parent (RELATIVE) or zero.
    Vec2 emitterReference() const;
    // Uniform in [-1, 1] from the system's own generator.
    float random11();

    std::vector<Particle> _particles;
    uint64_t _random = 0x9E3779B97F4A7C15ull;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    double _elapsed = 0;
    double _emitCounter = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc;

    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    int _totalParticles = 0;
    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    Vec2 _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0, _radialAccel = 0, _radialAccelVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
};

}  // namespace engine
