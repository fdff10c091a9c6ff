#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/jni/JniHelper.h"

namespace engine {

void JniHelper::runOnMainThread(std::function<void()> work) {
    if (isMainThread()) {
        work();
        return;
    }
    Director* director = Director::existingInstance();
    if (!director) {
        logWithTag(LogLevel::Warn, "jni", "callback dropped: no frame loop");
        return;
    }
    director->getScheduler()->performFunctionInMainThread(std::move(work));
}

}  // namespace engine
