/*
 * Reads a particle description into emitter settings, then simulates the particles frame by frame.
 * Initialisation checks the count and the texture before it fills in any emitter setting, so a
 * rejected description leaves those settings alone. From then on update() drives the work: it
 * emits through addParticle(), which fixes a particle's random values and rates of change at
 * birth, then ages and moves whatever is alive. Positions are relative to a reference point taken
 * at birth, so emitterReference() and referenceToNodeTransform() must agree on the space of that
 * point.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Our effects use a few hundred; a description asking for more is broken and would only exhaust memory.
constexpr int kMaxParticles = 10000;

float number(const ValueMap& dict, const char* key, float fallback = 0) {
    auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asFloat();
}

// Whole-number keys: a real value is truncated with clamping (NaN gives 0), never cast out of range.
int integer(const ValueMap& dict, const char* key, int fallback = 0) {
    auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asInt();
}

Color4F color(const ValueMap& dict, const std::string& prefix) {
    return {number(dict, (prefix + "Red").c_str()), number(dict, (prefix + "Green").c_str()),
            number(dict, (prefix + "Blue").c_str()), number(dict, (prefix + "Alpha").c_str())};
}

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/". A
// path without a slash gives an empty string, which sends the texture lookup straight to the
// search paths.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        logWithTag(LogLevel::Error, "particles", "particle description '%s' not found", plistFile.c_str());
        return false;
    }
    // Reading logs its own line for a malformed file.
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (dictionary.empty()) return false;
    return initWithDictionary(dictionary, directoryOf(fullPath), plistFile);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory, const std::string& name) {
    if (!Node::init()) return false;
    int total = integer(d, "maxParticles");
    float life = number(d, "particleLifespan");
    if (total <= 0) {
        logWithTag(LogLevel::Error, "particles", "particle description '%s' has no particles", name.c_str());
        return false;
    }
    if (total > kMaxParticles) {
        logWithTag(LogLevel::Error, "particles", "particle description '%s' asks for %d particles (at most %d)",
                   name.c_str(), total, kMaxParticles);
        return false;
    }

    auto textureName = d.find("textureFileName");
    std::string texture = textureName == d.end() ? std::string() : textureName->second.asString();
    if (texture.empty()) {
        // Descriptions carrying only embedded image data are not supported.
        logWithTag(LogLevel::Error, "particles", "particle description '%s' names no texture file%s", name.c_str(),
                   d.count("textureImageData") ? " (embedded image data is not supported)" : "");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string texturePath = directory + texture;
    if (directory.empty() || !files->isFileExist(texturePath)) texturePath = files->fullPathForFilename(texture);
    if (texturePath.empty()) {
        logWithTag(LogLevel::Error, "particles", "texture '%s' of particle description '%s' not found",
                   texture.c_str(), name.c_str());
        return false;
    }
    // The cache logs its own line for an unreadable picture.
    Texture2D* loaded = TextureCache::getInstance()->addImage(texturePath);
    if (!loaded) return false;
    setTexture(loaded);

    _totalParticles = total;
    _particles.reserve(static_cast<std::size_t>(total));
    _duration = number(d, "duration", DURATION_INFINITY);
    _emitterMode = integer(d, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _blendFunc.src = static_cast<unsigned>(integer(d, "blendFuncSource", 770));
    _blendFunc.dst = static_cast<unsigned>(integer(d, "blendFuncDestination", 771));

    _angle = number(d, "angle");
    _angleVar = number(d, "angleVariance");
    _life = life;
    _lifeVar = number(d, "particleLifespanVariance");
    // Spreads the full count over one mean lifetime, so births balance deaths near the maximum:
    // 100 particles living 2 s give 50 per second. A lifespan of zero gives rate 0, which update()
    // treats as no emission.
    _emissionRate = life > 0 ? static_cast<float>(total) / life : 0;

    _startSize = number(d, "startParticleSize");
    _startSizeVar = number(d, "startParticleSizeVariance");
    _endSize = number(d, "finishParticleSize");
    _endSizeVar = number(d, "finishParticleSizeVariance");
    _startSpin = number(d, "rotationStart");
    _startSpinVar = number(d, "rotationStartVariance");
    _endSpin = number(d, "rotationEnd");
    _endSpinVar = number(d, "rotationEndVariance");

    _startColor = color(d, "startColor");
    _startColorVar = color(d, "startColorVariance");
    _endColor = color(d, "finishColor");
    _endColorVar = color(d, "finishColorVariance");

    // The description's source position is where the emitter sits; code usually moves it afterwards.
    setPosition(Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony")));
    _posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));

    _gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    _speed = number(d, "speed");
    _speedVar = number(d, "speedVariance");
    _radialAccel = number(d, "radialAcceleration");
    _radialAccelVar = number(d, "radialAccelVariance");
    _tangentialAccel = number(d, "tangentialAcceleration");
    _tangentialAccelVar = number(d, "tangentialAccelVariance");

    _startRadius = number(d, "maxRadius");
    _startRadiusVar = number(d, "maxRadiusVariance");
    _endRadius = number(d, "minRadius");
    _endRadiusVar = number(d, "minRadiusVariance");
    _rotatePerSecond = number(d, "rotatePerSecond");
    _rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    return true;
}

// Holds one reference to the current texture, taking the new one before letting the old one go.
// Null just drops the texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// Lowering the limit drops the surplus from the end of the vector at once. The emission rate is
// not recomputed.
void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (static_cast<int>(_particles.size()) > _totalParticles) _particles.resize(static_cast<std::size_t>(_totalParticles));
}

// The random generator is not reseeded, so a second run continues the sequence instead of
// repeating the first. An identical replay needs setRandomSeed() as well.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Re-armed on every entry: removal with cleanup switches the update off.
    scheduleUpdate();
}

float ParticleSystem::random11() {
    // splitmix64: small, fast and identical on every platform.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly and give a fraction in [0, 1), stretched here to [-1,
    // 1): 0 maps to -1 and 2^52 to 0. Rounding to float can still yield 1 itself.
    return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0);
}

// Stored in each newborn's startPos. The cases must stay in step with those of
// referenceToNodeTransform(), which maps the same space back.
Vec2 ParticleSystem::emitterReference() const {
    switch (_positionType) {
        case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE: return getPosition();
        case PositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

// Accounts for emitter movement after a birth. With RELATIVE, a particle born while the node is at
// (100, 0) keeps that startPos; once the node stands at (130, 0), unrotated and unscaled, the
// point maps to (-30, 0) and the particle stays behind. GROUPED stores zero and maps it by
// identity, so its particles ride along.
AffineTransform ParticleSystem::referenceToNodeTransform() const {
    switch (_positionType) {
        case PositionType::FREE: return getWorldToNodeTransform();
        case PositionType::RELATIVE: return getParentToNodeTransform();
        case PositionType::GROUPED: break;
    }
    return AffineTransform::identity();
}

// Properties are a base plus a variance times a value in [-1, 1], so 20 with variance 5 gives 15
// to 25. Rates of change are differences divided by the particle's own lifetime, which brings it
// to its end values as it dies.
void ParticleSystem::addParticle(const Vec2& reference) {
    Particle p;
    p.timeToLive = std::max(0.f, _life + _lifeVar * random11());
    p.pos = Vec2(_sourcePosition.x + _posVar.x * random11(), _sourcePosition.y + _posVar.y * random11());

    Color4F start{clamp01(_startColor.r + _startColorVar.r * random11()),
                  clamp01(_startColor.g + _startColorVar.g * random11()),
                  clamp01(_startColor.b + _startColorVar.b * random11()),
                  clamp01(_startColor.a + _startColorVar.a * random11())};
    Color4F end{clamp01(_endColor.r + _endColorVar.r * random11()), clamp01(_endColor.g + _endColorVar.g * random11()),
                clamp01(_endColor.b + _endColorVar.b * random11()), clamp01(_endColor.a + _endColorVar.a * random11())};
    // Avoids dividing by zero. A particle with no lifetime is removed in the same update() that
    // creates it, so rates based on this substitute are not used.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.f, _startSize + _startSizeVar * random11());
    p.size = startSize;
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.f, _endSize + _endSizeVar * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = _startSpin + _startSpinVar * random11();
    float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    p.startPos = reference;

    float angle = (_angle + _angleVar * random11()) * kDegToRad;
    if (_emitterMode == Mode::GRAVITY) {
        float speed = _speed + _speedVar * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * random11();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
    } else {
        float startRadius = _startRadius + _startRadiusVar * random11();
        float endRadius = _endRadius + _endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : (endRadius - startRadius) / life;
        p.angle = angle;
        // Held in radians per second, because update() adds it to p.angle, which is in radians as
        // well.
        p.degreesPerSecond = (_rotatePerSecond + _rotatePerSecondVar * random11()) * kDegToRad;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        // Seconds between births. At 50 per second this is 0.02, so a 0.05 s frame emits two
        // particles and carries 0.01 s over to the next.
        double rate = 1.0 / _emissionRate;
        // A full system banks no time; otherwise a burst of overdue particles would appear as soon
        // as places came free.
        if (!isFull()) _emitCounter += dt;
        Vec2 reference = emitterReference();
        // The small tolerance keeps float steps from dropping a particle due exactly at a frame boundary.
        while (!isFull() && _emitCounter >= rate - 1e-6) {
            addParticle(reference);
            _emitCounter -= rate;
        }
        _elapsed += dt;
        // The endless duration needs its own test: it is -1, so any elapsed time would count as
        // past it. The check follows emission, so the last frame still emits.
        if (_duration != DURATION_INFINITY && _elapsed >= _duration - 1e-6) stopSystem();
    }

    // The index advances only past survivors. After a removal the same slot holds the former last
    // particle, which still needs its own step. Particles born above pass through here too and age
    // by the full dt.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        // The tolerance absorbs float steps, so a particle lives a whole number of equal frames.
        if (p.timeToLive <= 1e-5f) {
            // Order does not matter for drawing particles of one system; swap-remove keeps this linear.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_emitterMode == Mode::GRAVITY) {
            Vec2 radial;
            // pos is measured from the birth reference, so radial points away from that point; the
            // length test avoids dividing by zero for a particle right on it. The tangential
            // direction is radial turned 90 degrees counterclockwise: (1, 0) becomes (0, 1).
            float length = p.pos.length();
            if (length > 0) radial = p.pos / length;
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            p.dir += (radial * p.radialAccel + tangential + _gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            // Position is rebuilt from angle and radius, replacing the one set at birth, so
            // position variance has no effect in this mode. Angle 0 with radius 10 lies at (-10,
            // 0).
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Kept last, because removal may drop the final reference and destroy this object. Stopped
    // emission alone is not enough: live particles finish first.
    if (!_active && _particles.empty() && _autoRemoveOnFinish) removeFromParent();
}

}  // namespace engine
