// The desktop program as a user starts it (offscreen, fixed steps, the build tree's resources and Java classes):
// from spawning the process until the main menu is the current screen, told by the program's "view 15 shown"
// log line on stderr. A first start runs on a fresh writable folder (the player's file made from the template),
// a later start on the folder the first one left. The program is ended once the menu shows (not timed).
// The "NoJavaClasses" runs point --classpath at a missing file: the JVM still boots, but none of our classes
// load, which tells apart the cost of the Java side's own start-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuShown = "view 15 shown";
constexpr int kGiveUpMs = 30000;

struct Start {
    bool reached = false;
    double seconds = 0;
};

// Waits for the child's end, asking it to quit first; kills it when it does not go.
void endChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

Start startToMenu(const fs::path& writable, const std::vector<std::string>& extra) {
    std::vector<std::string> words{LEXAVINE_PROGRAM, "--offscreen", "--fixed-dt", "--writable", writable.string()};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    Start start;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return {};
    }
    std::string seen;
    char buffer[4096];
    pollfd wait{fds[0], POLLIN, 0};
    while (!start.reached && poll(&wait, 1, kGiveUpMs) > 0) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, std::size_t(n));
        if (seen.find(kMenuShown) != std::string::npos) {
            start.reached = true;
            start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        // Keeps only a tail long enough to hold the line split across two reads.
        if (seen.size() > 256) seen.erase(0, seen.size() - 64);
    }
    endChild(pid);
    close(fds[0]);
    return start;
}

void start(benchmark::State& state, bool firstStart, const std::vector<std::string>& extra) {
    fs::path writable = fs::temp_directory_path() / ("lexavine-process-start-" + std::to_string(::getpid()));
    fs::remove_all(writable);
    fs::create_directories(writable);
    if (!firstStart && !startToMenu(writable, extra).reached) state.SkipWithError("the first start failed");
    for (auto _ : state) {
        if (firstStart) {
            fs::remove_all(writable);
            fs::create_directories(writable);
        }
        Start run = startToMenu(writable, extra);
        if (!run.reached) {
            state.SkipWithError("the main menu was not shown");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    fs::remove_all(writable);
}

const std::vector<std::string> kWithJava{};
const std::vector<std::string> kNoJavaClasses{"--classpath", "/nonexistent/lexavine.jar"};

void BM_ProcessStartToMenuFirstStart(benchmark::State& state) { start(state, true, kWithJava); }
void BM_ProcessStartToMenuLaterStart(benchmark::State& state) { start(state, false, kWithJava); }
void BM_ProcessStartToMenuFirstStartNoJavaClasses(benchmark::State& state) { start(state, true, kNoJavaClasses); }
void BM_ProcessStartToMenuLaterStartNoJavaClasses(benchmark::State& state) { start(state, false, kNoJavaClasses); }

#define PROCESS_START_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->UseManualTime()
PROCESS_START_BENCH(BM_ProcessStartToMenuFirstStart);
PROCESS_START_BENCH(BM_ProcessStartToMenuLaterStart);
PROCESS_START_BENCH(BM_ProcessStartToMenuFirstStartNoJavaClasses);
PROCESS_START_BENCH(BM_ProcessStartToMenuLaterStartNoJavaClasses);

}  // namespace
