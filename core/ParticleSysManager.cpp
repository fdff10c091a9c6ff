/*
 * Reads a sublevel's effect rows from the local database and attaches a particle system to those
 * that name an effect. The unpacked files are checked before the database is asked, and the
 * finished rows go back to the caller by value.
 */
#include "core/ParticleSysManager.h"

#include "core/CustomParticleSystemQuad.h"
#include "core/GlobalSettingManager.h"
#include "data/ExtractFilesManager.h"
#include "data/LocalDBManager.h"

ParticleSysManager* ParticleSysManager::ptrInstance = nullptr;

ParticleSysManager* ParticleSysManager::getInstance() {
    if (!ptrInstance) ptrInstance = new ParticleSysManager();
    return ptrInstance;
}

void ParticleSysManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

std::vector<_ParticleEffects> ParticleSysManager::GetParticleSystems(int sublevelId) {
    std::vector<_ParticleEffects> effects;
    ExtractFilesManager* extracted = ExtractFilesManager::getInstance();
    const std::string directory = extracted->GetParticlesPath();
    if (!extracted->IsParticlesExtracted() || directory.empty()) return effects;
    if (!LocalDBManager::getInstance()->getParticleEffectForSublevel(sublevelId, effects)) return effects;
    // HD draws the effects at half size.
    const float scale = GlobalSettingManager::getInstance()->IsHDRes() ? 0.5f : 1.0f;
    // Taken by reference, so the new system lands in the returned row. The file names are appended
    // to the directory as they are, so the path separator has to come with one of the two.
    for (_ParticleEffects& effect : effects) {
        if (effect.Effect.empty()) continue;
        effect.particleSystem =
            CustomParticleSystemQuad::create(effect.Type, directory + effect.Effect, directory + effect.Image1,
                                             directory + effect.Image2, effect.TriggerReset, scale, scale);
    }
    return effects;
}
