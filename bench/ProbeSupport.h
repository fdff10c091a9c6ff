#pragma once
// Memory probes: a benchmark runs a small program of its own in a child process, which brings the game to the
// state to measure and prints its resident memory in kB.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace benchprobe {

// This process's resident memory in kB; -1 when it cannot be read.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Runs the probe with the resources tree, the writable folder (a trailing "/" is added) and the Java class path;
// answers the resident memory it printed, or -1 when it failed.
inline long runProbe(const std::string& probe, const std::string& resources, const std::filesystem::path& folder,
                     const std::string& classpath) {
    const std::string out = folder.string() + ".rss";
    const std::string command =
        probe + " '" + resources + "' '" + folder.string() + "/' '" + classpath + "' > '" + out + "'";
    const char* args[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(args), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    long kb = -1;
    if (FILE* file = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(file, "%ld", &kb) != 1) kb = -1;
        std::fclose(file);
    }
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kb : -1;
}

}  // namespace benchprobe
