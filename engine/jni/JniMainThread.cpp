/*
 * Both methods pass work to performFunctionInMainThread, but runOnMainThreadOrNow first checks the
 * calling thread and, on the main thread, finishes the work before returning.
 */
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/jni/JniHelper.h"

namespace engine {

void JniHelper::runOnMainThread(std::function<void()> work) { performFunctionInMainThread(std::move(work)); }

void JniHelper::runOnMainThreadOrNow(std::function<void()> work) {
    if (isMainThread()) {
        work();
        return;
    }
    performFunctionInMainThread(std::move(work));
}

}  // namespace engine
