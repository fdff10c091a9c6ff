// One headless run of the game with its JVM, from launch into the largest kind of puzzle on the game screen, for
// the memory benchmark. Arguments: the resources tree, the writable folder and the Java class path (empty: no
// JVM). Prints the resident memory in kB once the screen has been shown for a second; exits 1 when it is not.
#include <cstdio>
#include <string>

#include "bench/ProbeSupport.h"
#include "bench/play/GameScreenStage.h"
#include "engine/jni/JvmHost.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    if (*argv[3] && !engine::JvmHost::create({argv[3], {}})) return 3;
    screenbench::Stage stage(argv[1], argv[2]);
    if (!stage.start() || !stage.findLargestPuzzle() || !stage.enter()) return 1;
    stage.driver.advance(1.0);
    std::printf("%ld\n", benchprobe::residentKb());
    std::fflush(stdout);
    std::_Exit(0);  // the process ends here, as the shown screen is what is measured
}
