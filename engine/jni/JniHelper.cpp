/*
 * Connects the engine to Java: it keeps the process's VM pointer, gives the calling thread its JNI
 * environment, finds classes and methods, and converts strings between UTF-8 and UTF-16.
 * Everything starts with setJavaVM, which publishes the VM and then captures a class loader. A
 * method lookup passes through getEnv and findClass, which uses that loader when there is one.
 * Threads share the VM pointer as an atomic and the loader under a mutex, while the local-frame
 * counter belongs to the main thread. reset gives all of this up and has to run while the VM still
 * exists.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/jni/Env.h"

namespace engine {
namespace {
const char* kTag = "jni";

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_loaderMutex;
jobject g_loader = nullptr;  // global reference
jmethodID g_loadClass = nullptr;
int g_frameDepth = 0;  // main thread only

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadAttachment {
    // Set only after getEnv's own attach, so a thread that was already attached, such as one
    // started by Java, is not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // After reset g_vm is null, so a thread that ends later does not call into a VM that may
        // be gone.
        if (vm && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(const jchar* s, jsize n) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // unpaired surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed, overlong or surrogate sequences give U+FFFD.
char32_t decodeUtf8(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow; a stray continuation byte
    // or anything from 0xF8 up gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // Moves on before any return, so the loop in utf8ToUtf16 ends even on malformed input.
    ++i;
    if (extra < 0) return 0xFFFD;
    if (extra == 0) return b;
    // The mask keeps the lead byte's payload: for E2 82 AC extra is 2, the mask 0x0F leaves 2, and
    // the two steps below give 0x82 and then 0x20AC.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded again as a lead: E2 41 gives U+FFFD
        // and then 'A'.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i) & 0x3F);
        ++i;
    }
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = decodeUtf8(s, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The context class loader of the calling thread, kept for findClass on other threads.
void captureClassLoader(JNIEnv* raw) {
    jni::Env env(raw);
    auto threadClass = env.local(raw->FindClass("java/lang/Thread"));
    auto loaderClass = env.local(raw->FindClass("java/lang/ClassLoader"));
    if (JniHelper::clearException(raw, "class loader capture") || !threadClass || !loaderClass) return;
    jmethodID current = env.getStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader = env.getMethodID(threadClass.get(), "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass = env.getMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!current || !getLoader || !loadClass) return;
    auto thread = env.local(env.callStaticObjectMethod(threadClass.get(), current));
    auto loader = env.local(thread ? env.callObjectMethod(thread.get(), getLoader) : nullptr);
    // Loader and method id change under one lock, so findClass cannot pair a new loader with an
    // old id.
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    env.deleteGlobalRef(g_loader);
    g_loader = env.newGlobalRef(loader.get());
    g_loadClass = g_loader ? loadClass : nullptr;
}

bool lookUp(JniMethodInfo& info, const char* classPath, const char* name, const char* signature, bool isStatic) {
    info = JniMethodInfo{};
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    jclass cls = JniHelper::findClass(env, classPath);
    if (!cls) {
        logWithTag(LogLevel::Error, kTag, "class not found: %s", classPath);
        return false;
    }
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, signature) : env->GetMethodID(cls, name, signature);
    if (!id) {
        JniHelper::clearException(env, "method lookup");
        logWithTag(LogLevel::Error, kTag, "method not found: %s.%s %s", classPath, name, signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info = JniMethodInfo{env, cls, id};
    return true;
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
    JNIEnv* env = vm ? getEnv() : nullptr;
    if (env) captureClassLoader(env);
}

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        // Normal on desktop runs without a class path: said once.
        static std::atomic<bool> said{false};
        if (!said.exchange(true)) logWithTag(LogLevel::Info, kTag, "no Java VM: the Java services are off");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            t_attachment.vm = vm;
            return env;
        }
        logWithTag(LogLevel::Error, kTag, "could not attach the thread to the Java VM");
        return nullptr;
    }
    logWithTag(LogLevel::Error, kTag, "no JNI environment (status %d)", static_cast<int>(status));
    return nullptr;
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* classPath, const char* name, const char* signature) {
    return lookUp(info, classPath, name, signature, false);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature) {
    return lookUp(info, classPath, name, signature, true);
}

std::string JniHelper::jstring2string(jstring text) {
    if (!text) return {};
    JNIEnv* env = getEnv();
    return env ? jstring2string(env, text) : std::string();
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    // Copies the units, so there is nothing to release, and the explicit length keeps embedded
    // zero characters.
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    if (clearException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(text);
    // NewStringUTF would expect modified UTF-8, which encodes U+0000 and characters beyond the BMP
    // differently, so plain UTF-16 goes in instead.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, "NewString")) return nullptr;
    return s;
}

jclass JniHelper::findClass(JNIEnv* env, const char* classPath) {
    if (!env || !classPath) return nullptr;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        // The local reference keeps the loader alive through the call below, even if setJavaVM or
        // reset deletes the global one once the lock is released.
        if (g_loader) loader = env->NewLocalRef(g_loader);
        loadClass = g_loadClass;
    }
    if (!loader) {
        // On a natively attached thread FindClass sees only what the system class loader can find,
        // hence the captured loader below.
        jclass cls = env->FindClass(classPath);
        if (clearException(env, "FindClass")) return nullptr;
        return cls;
    }
    std::string dotted(classPath);
    // loadClass takes dotted names where FindClass takes slashes: java/lang/Thread becomes
    // java.lang.Thread.
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = newString(env, dotted);
    jobject cls = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    // If newString failed, it has already cleared its exception, so threw is false and the null
    // cls is returned.
    bool threw = clearException(env, "ClassLoader.loadClass");
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(loader);
    return threw ? nullptr : static_cast<jclass>(cls);
}

// Most JNI calls are not allowed while an exception is pending, so this belongs right after a call
// that may throw.
bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    logWithTag(LogLevel::Error, kTag, "Java exception in %s (cleared)", where);
    return true;
}

void JniHelper::beginFrame() {
    if (!g_vm.load() || !isMainThread()) return;
    JNIEnv* env = getEnv();
    // Counted only when the push succeeds, so endFrame never pops a frame that was not opened; 64
    // is the number of local references that room is guaranteed for.
    if (env && env->PushLocalFrame(64) == 0) {
        ++g_frameDepth;
    } else {
        clearException(env, "PushLocalFrame");
    }
}

void JniHelper::endFrame() {
    if (g_frameDepth == 0 || !isMainThread()) return;
    --g_frameDepth;
    // Frees the local references made since beginFrame, so anything kept past the step needs a
    // global reference.
    if (JNIEnv* env = getEnv()) env->PopLocalFrame(nullptr);
}

void JniHelper::reset() {
    JavaVM* vm = g_vm.load();
    JNIEnv* env = nullptr;
    // Asks the VM directly because getEnv would attach a detached thread just for the teardown.
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        if (g_loader && env) env->DeleteGlobalRef(g_loader);
        g_loader = nullptr;
        g_loadClass = nullptr;
    }
    while (g_frameDepth > 0 && env) {
        env->PopLocalFrame(nullptr);
        --g_frameDepth;
    }
    g_frameDepth = 0;
    g_vm.store(nullptr);
}

}  // namespace engine

// On a device the VM loads our library and hands itself over here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Runs on the thread that loads the library, so that thread's context class loader is the one
    // captured.
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
