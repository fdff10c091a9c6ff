#include "core/SharePicture.h"

#include "engine/io/FileUtils.h"

std::string PickSharePicturePath() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    for (int i = 0; i < 100; ++i) {
        const std::string candidate = folder + "WordMeaning" + std::to_string(i) + ".png";
        // A folder of that name cannot be captured into, nor removed as a file.
        if (files->isDirectoryExist(candidate)) continue;
        if (!files->isFileExist(candidate) || files->removeFile(candidate)) return candidate;
    }
    return {};
}
