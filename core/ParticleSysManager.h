#pragma once
// Builds the particle systems of a sublevel's ParticleEffect rows from the files unpacked from the particle
// archive. The systems are neither added to a scene nor started; the caller does that.
#include <vector>

#include "data/DBRecords.h"

class ParticleSysManager {
public:
    static ParticleSysManager* getInstance();
    static void destroyInstance();

    // Empty when the archive was not unpacked; rows with an empty effect name keep a null system. Each system
    // is handed to the engine's automatic release; a caller that keeps it retains it.
    std::vector<_ParticleEffects> GetParticleSystems(int sublevelId);

private:
    ParticleSysManager() = default;
    static ParticleSysManager* ptrInstance;
};
