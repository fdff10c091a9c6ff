#include "engine/jni/JvmHost.h"

#include <jni.h>

#include <cstdlib>

#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JniHelper.h"

namespace engine {
namespace {
JavaVM* g_host = nullptr;
bool g_destroyed = false;
}  // namespace

bool JvmHost::create(const JvmOptions& options) {
    if (g_host) return true;
    if (g_destroyed) {
        logWithTag(LogLevel::Error, "jni", "the Java VM was destroyed and cannot be created again");
        return false;
    }
    std::vector<std::string> texts{"-Djava.class.path=" + options.classPath};
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = texts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || !vm) {
        logWithTag(LogLevel::Error, "jni", "JNI_CreateJavaVM failed (%d)", static_cast<int>(status));
        return false;
    }
    g_host = vm;
    markMainThread();
    JniHelper::setJavaVM(vm);
    // Each frame step runs in its own local frame, so references made by callbacks and wrappers never pile up.
    Director* director = Director::getInstance();
    director->addFrameHook(Director::Phase::StepBegin, JniHelper::beginFrame);
    director->addFrameHook(Director::Phase::StepEnd, JniHelper::endFrame);
    return true;
}

bool JvmHost::running() { return g_host != nullptr; }

void JvmHost::destroy() {
    if (!g_host) return;
    JavaVM* vm = g_host;
    JniHelper::reset();
    g_host = nullptr;
    g_destroyed = true;
    vm->DestroyJavaVM();
}

void JvmHost::installRunHook() {
    Application::addRunHook([](const RunOptions& options) {
        if (options.classPath.empty() || running()) return;
        std::string writable =
            options.writablePath.empty() ? FileUtils::getInstance()->getWritablePath() : options.writablePath;
        if (create({options.classPath, desktopOptions(writable)})) std::atexit(destroy);
    });
}

std::vector<std::string> JvmHost::desktopOptions(const std::string& writable) {
    // The Java side of a desktop run is small stand-ins: the quick compiler alone, the serial collector and no
    // performance-data file start the VM sooner and keep the busy compiler threads away from the frame loop.
    return {"-Dlexavine.writable=" + writable, "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-XX:-UsePerfData"};
}

}  // namespace engine
