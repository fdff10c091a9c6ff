#pragma once
// Starts a program the way a user does: its own arguments, stdout and stderr written to files, and the test's
// environment without the tests' leak suppressions (a sanitizer build of the program carries its own).
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace programspawn {

// The child's pid, or -1 when it could not be started. `env` entries ("NAME=value") are set for the child, in place
// of the test's own of those names.
inline pid_t start(std::vector<std::string> args, const std::string& outPath, const std::string& errPath,
                   std::vector<std::string> env = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> childEnv;
    auto replaced = [&env](const char* entry) {
        for (const std::string& e : env) {
            const std::size_t name = e.find('=') + 1;
            if (std::strncmp(entry, e.c_str(), name) == 0) return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0 && !replaced(*e)) childEnv.push_back(*e);
    for (std::string& e : env) childEnv.push_back(e.data());
    childEnv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), childEnv.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status of a waitpid status, or 128 + the signal that ended the child.
inline int exitStatus(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace programspawn
