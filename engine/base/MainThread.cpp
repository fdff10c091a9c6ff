/*
 * Holds the main thread's id in an atomic; until markMainThread runs, the first thread to ask
 * counts as main.
 */
#include "engine/base/MainThread.h"

#include <atomic>
#include <thread>

namespace engine {
namespace {
std::atomic<std::thread::id>& mainId() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}
}  // namespace

bool isMainThread() { return std::this_thread::get_id() == mainId().load(); }
void markMainThread() { mainId().store(std::this_thread::get_id()); }
}  // namespace engine
