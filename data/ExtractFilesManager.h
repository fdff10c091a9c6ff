#pragma once
// Unpacks the particle archive stored in the database into the writable directory, and tells the particle
// effects whether that happened and where the descriptions lie.
#include <string>

class ExtractFilesManager {
public:
    static ExtractFilesManager* getInstance();
    // Drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();

    void Initialize();
    // Unpacks every entry under destinationDir (which ends with "/"). An archive with a name that is absolute or
    // leaves the folder is refused before anything is written.
    bool UnzipParticleFiles(const std::string& archivePath, const std::string& destinationDir);
    bool IsParticlesExtracted() const { return particlesExtracted; }
    std::string GetParticlesPath() const { return particlesPath; }

private:
    ExtractFilesManager() = default;
    static ExtractFilesManager* ptrInstance;

    bool particlesExtracted = false;
    std::string particlesPath;
};
