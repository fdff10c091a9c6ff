/*
 * Turns the simulated particles into textured quads for the draw list. It only reads the state
 * that update() left behind: the birth reference is mapped into node space, the particle's offset
 * is added, and the rotated corners then go through the node's transform.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace engine {

namespace {
// Clamps before scaling, since a colour stepped by float increments can leave [0, 1] slightly and
// would wrap in a byte. A value of 0.5 with tint 200 gives 100.
uint8_t channel(float value, uint8_t tint) {
    return static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, value)) * static_cast<float>(tint)));
}
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

void ParticleSystemQuad::draw(DrawList& list, const AffineTransform& transform) {
    if (!getTexture() || getParticles().empty()) return;
    BlendMode blend = isBlendAdditive() ? BlendMode::Additive : BlendMode::Normal;
    Color3B tint = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    // Corners bottom-left, bottom-right, top-left, top-right; texture coordinates from the top left.
    static const Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    static const Vec2 kTexCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const AffineTransform toNode = referenceToNodeTransform();
    for (const Particle& p : getParticles()) {
        Vec2 centre = toNode.apply(p.startPos) + p.pos;
        float half = p.size / 2;
        // Positive rotation turns clockwise, as for nodes.
        float radians = -p.rotation * 3.14159265358979323846f / 180.f;
        // Half the size is folded into the sine and cosine, so rotating a corner of the unit
        // square below also scales it.
        float c = std::cos(radians) * half, s = std::sin(radians) * half;
        Color4B color(channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                      channel(p.color.a, opacity));
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 corner(kCorners[i].x * c - kCorners[i].y * s, kCorners[i].x * s + kCorners[i].y * c);
            quad[i] = {transform.apply(centre + corner), color, kTexCoords[i]};
        }
        list.addQuad(getTexture(), blend, quad);
    }
}

}  // namespace engine
