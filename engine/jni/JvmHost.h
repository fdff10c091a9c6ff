#pragma once
// The embedded Java VM of desktop runs and tests (OpenJDK's libjvm). One per process: HotSpot cannot be created
// twice, so tests of one executable share it.
#include <string>
#include <vector>

namespace engine {

struct RunOptions;

struct JvmOptions {
    std::string classPath;             // our jar(s), ':'-separated
    std::vector<std::string> options;  // further VM options, e.g. "-Xcheck:jni", "-Dname=value"
};

class JvmHost {
public:
    // Creates the VM on the calling thread, which becomes the engine's main thread, and registers it with
    // JniHelper. Answers true when a VM runs: made now, or earlier in this process (the options are then
    // ignored). False after destroy() or when the VM cannot be created (logged). After startCreatingForRun it
    // waits for that VM instead, and attaches the calling thread to it.
    static bool create(const JvmOptions& options);
    static bool running();
    // Destroys the VM (at exit; Java threads of ours are daemons, so this does not wait for them).
    static void destroy();

    // For the desktop program: Application::run then creates the VM when a class path is given, with our Java
    // classes' writable directory set to the game's ("-Dlexavine.writable=..."), and destroys it at exit.
    static void installRunHook();
    // What that hook does: nothing without a class path; else create() with those options (waiting for a
    // creation begun by startCreatingForRun). True when a VM runs afterwards.
    static bool createForRun(const RunOptions& options);
    // Begins creating the VM of createForRun on a thread of its own and returns at once, so that the caller goes
    // on with other start-up work; nothing without a class path. The next create() (or the run hook) waits for
    // it and makes its own thread the engine's main thread.
    static void startCreatingForRun(const RunOptions& options);
    // The VM options of a desktop run whose Java side writes into `writable`.
    static std::vector<std::string> desktopOptions(const std::string& writable);
};

}  // namespace engine
