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

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Spawns the words as a process and times it until `marker` shows on its stderr; the process is then ended.
Start timeToMarker(std::vector<std::string> words, const char* marker) {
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
        if (seen.find(marker) != std::string::npos) {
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

Start startToMenu(const fs::path& writable, const std::vector<std::string>& extra, bool window = false) {
    std::vector<std::string> words{LEXAVINE_PROGRAM, "--fixed-dt", "--writable", writable.string()};
    if (!window) words.insert(words.begin() + 1, "--offscreen");
    words.insert(words.end(), extra.begin(), extra.end());
    return timeToMarker(words, kMenuShown);
}

// What no start can skip: the Java VM and one derivation of the file key (see StartFloor.cpp).
Start floor(const fs::path& writable) {
    return timeToMarker({LEXAVINE_START_FLOOR, LEXAVINE_CLASSPATH, writable.string() + "/", LEXAVINE_TEMPLATE},
                        "floor reached");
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The starts against their floor, measured in one run and interleaved so that the machine's load weighs on
// each alike: per round the floor, a first start and a later start offscreen, and a first start in a window
// when a display is there (run under `xvfb-run -a` for it). The counters are medians over the rounds.
void BM_StartsAgainstTheirFloor(benchmark::State& state) {
    fs::path writable = fs::temp_directory_path() / ("lexavine-start-floor-" + std::to_string(::getpid()));
    const bool display = std::getenv("DISPLAY") != nullptr;
    std::vector<double> floors, firsts, laters, windowFirsts;
    auto fresh = [&] {
        fs::remove_all(writable);
        fs::create_directories(writable);
    };
    for (auto _ : state) {
        fresh();
        const Start f = floor(writable), first = startToMenu(writable, kWithJava),
                    later = startToMenu(writable, kWithJava);
        Start window;
        if (display) {
            fresh();
            window = startToMenu(writable, kWithJava, true);
        }
        if (!f.reached || !first.reached || !later.reached || (display && !window.reached)) {
            state.SkipWithError("a start did not reach its end");
            break;
        }
        floors.push_back(f.seconds);
        firsts.push_back(first.seconds);
        laters.push_back(later.seconds);
        if (display) windowFirsts.push_back(window.seconds);
        state.SetIterationTime(first.seconds);
    }
    fs::remove_all(writable);
    const double floorTime = median(floors);
    if (floorTime <= 0) return;
    state.counters["floor_ms"] = floorTime * 1000;
    state.counters["first_over_floor"] = median(firsts) / floorTime;
    state.counters["later_over_floor"] = median(laters) / floorTime;
    if (!windowFirsts.empty()) state.counters["window_first_over_offscreen_first"] = median(windowFirsts) / median(firsts);
}
BENCHMARK(BM_StartsAgainstTheirFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

#define PROCESS_START_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->UseManualTime()
PROCESS_START_BENCH(BM_ProcessStartToMenuFirstStart);
PROCESS_START_BENCH(BM_ProcessStartToMenuLaterStart);
PROCESS_START_BENCH(BM_ProcessStartToMenuFirstStartNoJavaClasses);
PROCESS_START_BENCH(BM_ProcessStartToMenuLaterStartNoJavaClasses);

}  // namespace
