// One headless run of the game with its JVM, from launch into the largest kind of puzzle on the game screen, for
// the memory benchmark. Arguments: the resources tree, the writable folder and the Java class path (empty: no
// JVM). Prints the resident memory in kB once the screen has been shown for a second; exits 1 when it is not.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/play/GameScreenStage.h"
#include "engine/jni/JvmHost.h"

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    if (*argv[3] && !engine::JvmHost::create({argv[3], {}})) return 3;
    screenbench::Stage stage(argv[1], argv[2]);
    if (!stage.start() || !stage.findLargestPuzzle() || !stage.enter()) return 1;
    stage.driver.advance(1.0);
    std::printf("%ld\n", residentKb());
    std::fflush(stdout);
    std::_Exit(0);  // the process ends here, as the shown screen is what is measured
}
