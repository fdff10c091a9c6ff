#pragma once
// A quad particle system with two extra behaviours: mode 1 swaps between two textures every 0.1 s and restarts
// its emission every reset interval, mode 2 only restarts periodically; any other mode is a plain system. The
// description's sizes, speeds and accelerations are scaled at load.
#include <string>

#include "engine/scene/ParticleSystemQuad.h"

namespace engine {
class Texture2D;
}

class CustomParticleSystemQuad : public engine::ParticleSystemQuad {
public:
    static CustomParticleSystemQuad* create(int mode, const std::string& file, const std::string& image1,
                                            const std::string& image2, int resetInterval, float sizeScale,
                                            float spreadScale);
    ~CustomParticleSystemQuad() override;
    bool initWithFile(const std::string& file, int mode, const std::string& image1, const std::string& image2,
                      int resetInterval, float sizeScale, float spreadScale);

    void resetSystem() override;
    void stopSystem() override;
    void onSwitchTextureloop(float);
    void onInvokeResetSystem(float);

    int getMode() const { return _mode; }

private:
    using engine::ParticleSystemQuad::initWithFile;

    int _mode = 0;
    engine::Texture2D* _firstTexture = nullptr;
    engine::Texture2D* _secondTexture = nullptr;  // retained
    float _resetInterval = 0;
};
