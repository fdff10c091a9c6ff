#pragma once
// A particle system drawn as one textured quad per particle (additive when the description's destination
// blend factor is 1), tinted by the particle's colour and the node's displayed colour and opacity.
#include "engine/scene/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    // nullptr (one log line naming the file) when the description or its texture cannot be loaded.
    static ParticleSystemQuad* create(const std::string& plistFile);

    void draw(DrawList& list, const AffineTransform& transform) override;
};

}  // namespace engine
