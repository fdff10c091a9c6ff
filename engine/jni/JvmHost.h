#pragma once
// The embedded Java VM of desktop runs and tests (OpenJDK's libjvm). One per process: HotSpot cannot be created
// twice, so tests of one executable share it.
#include <string>
#include <vector>

namespace engine {

struct JvmOptions {
    std::string classPath;             // our jar(s), ':'-separated
    std::vector<std::string> options;  // further VM options, e.g. "-Xcheck:jni", "-Dname=value"
};

class JvmHost {
public:
    // Creates the VM on the calling thread, which becomes the engine's main thread, and registers it with
    // JniHelper. Answers true when a VM runs: made now, or earlier in this process (the options are then
    // ignored). False after destroy() or when the VM cannot be created (logged).
    static bool create(const JvmOptions& options);
    static bool running();
    // Destroys the VM (at exit; Java threads of ours are daemons, so this does not wait for them).
    static void destroy();

    // For the desktop program: Application::run then creates the VM when a class path is given, with our Java
    // classes' writable directory set to the game's ("-Dlexavine.writable=..."), and destroys it at exit.
    static void installRunHook();
    // The VM options of a desktop run whose Java side writes into `writable`.
    static std::vector<std::string> desktopOptions(const std::string& writable);
};

}  // namespace engine
