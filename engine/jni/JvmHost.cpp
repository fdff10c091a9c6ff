#include "engine/jni/JvmHost.h"

#include <jni.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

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
std::future<JavaVM*> g_creating;  // a creation begun on a thread of its own

// The VM, created on the calling thread (null when it cannot be, logged).
JavaVM* launch(const JvmOptions& options) {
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
        return nullptr;
    }
    return vm;
}

// The VM begun by startCreatingForRun, with the calling thread attached to it under the name the creating
// thread had (null when it could not be made or joined, logged).
JavaVM* joinCreated() {
    JavaVM* vm = g_creating.get();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    JavaVMAttachArgs attach{JNI_VERSION_1_8, const_cast<char*>("main"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK) {
        logWithTag(LogLevel::Error, "jni", "cannot attach the main thread to the Java VM");
        return nullptr;
    }
    return vm;
}

void destroyAtExit() {
    static bool registered = false;
    if (!registered) std::atexit(JvmHost::destroy);
    registered = true;
}

std::string writableOf(const RunOptions& options) {
    return options.writablePath.empty() ? FileUtils::getInstance()->getWritablePath() : options.writablePath;
}
}  // namespace

bool JvmHost::create(const JvmOptions& options) {
    if (g_host) return true;
    if (g_destroyed) {
        logWithTag(LogLevel::Error, "jni", "the Java VM was destroyed and cannot be created again");
        return false;
    }
    JavaVM* vm = g_creating.valid() ? joinCreated() : launch(options);
    if (!vm) return false;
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
    // A VM begun but never joined (the program ended before its run): waited for, and destroyed all the same.
    if (!g_host && g_creating.valid()) {
        if (JavaVM* vm = g_creating.get()) vm->DestroyJavaVM();
        g_destroyed = true;
        return;
    }
    if (!g_host) return;
    JavaVM* vm = g_host;
    JniHelper::reset();
    g_host = nullptr;
    g_destroyed = true;
    vm->DestroyJavaVM();
}

void JvmHost::installRunHook() {
    Application::addRunHook([](const RunOptions& options) { createForRun(options); });
}

bool JvmHost::createForRun(const RunOptions& options) {
    if (running()) return true;
    if (options.classPath.empty() && !g_creating.valid()) return false;
    if (!create({options.classPath, desktopOptions(writableOf(options))})) return false;
    destroyAtExit();
    return true;
}

void JvmHost::startCreatingForRun(const RunOptions& options) {
    if (running() || g_destroyed || g_creating.valid() || options.classPath.empty()) return;
    JvmOptions vmOptions{options.classPath, desktopOptions(writableOf(options))};
    g_creating = std::async(std::launch::async, [vmOptions] {
        JavaVM* vm = launch(vmOptions);
        // The thread ends here; the VM stays for the thread that joins it.
        if (vm) vm->DetachCurrentThread();
        return vm;
    });
    destroyAtExit();
}

std::vector<std::string> JvmHost::desktopOptions(const std::string& writable) {
    // The Java side of a desktop run is small stand-ins: the quick compiler alone, the serial collector and no
    // performance-data file start the VM sooner and keep the busy compiler threads away from the frame loop.
    return {"-Dlexavine.writable=" + writable, "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-XX:-UsePerfData"};
}

}  // namespace engine
