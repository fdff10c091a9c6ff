// One headless run of the game from launch to the login hand-over, for the start-up benchmark. Arguments: the
// resources tree, the writable folder and the Java class path (empty: no JVM). Prints the resident memory at the
// hand-over in kB; exits 1 when the hand-over does not come.
#include <cstdio>
#include <string>

#include "bench/ProbeSupport.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameApplication.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JvmHost.h"
#include "engine/testing/Driver.h"

namespace {

struct HandOver {
    HandOver() { EventManager::RegisterForEvent(this, &HandOver::OnLoginSuccess); }
    void OnLoginSuccess(EventLoginSuccess*) { reached = true; }
    bool reached = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    if (*argv[3] && !engine::JvmHost::create({argv[3], {}})) return 3;
    engine::testing::DriverOptions options;
    options.frameSize = engine::Size(1080, 1920);
    engine::testing::Driver driver(options);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(argv[1]);
    engine::FileUtils::getInstance()->setWritablePath(argv[2]);
    HandOver handOver;
    GameApplication app;
    if (!driver.launch(app)) return 1;
    for (int frame = 0; frame < 600 && !handOver.reached; ++frame) driver.step();
    if (!handOver.reached) return 1;
    std::printf("%ld\n", benchprobe::residentKb());
    std::fflush(stdout);
    std::_Exit(0);  // the process ends here, as the hand-over is what is measured
}
