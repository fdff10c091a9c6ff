#pragma once
// The process's Java VM and the calling thread's JNI environment.
#include <jni.h>

#include <functional>
#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // local reference; the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Given by JNI_OnLoad on a device, or by JvmHost on desktop. Also captures the class loader of the calling
    // thread, so classes can later be found from natively attached threads.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when needed (it is detached when the thread ends).
    // nullptr, logged, when there is no VM or the attach fails.
    static JNIEnv* getEnv();

    // Fill {env, class, method id}; false (exception cleared, logged) when the class or method is not found.
    static bool getMethodInfo(JniMethodInfo& info, const char* classPath, const char* name, const char* signature);
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature);

    // Through UTF-16, so characters beyond the BMP are standard four-byte UTF-8 on our side.
    // nullptr gives "". Invalid input becomes U+FFFD.
    static std::string jstring2string(jstring text);
    static std::string jstring2string(JNIEnv* env, jstring text);
    // nullptr (exception described and cleared) when Java cannot make the string.
    static jstring newString(JNIEnv* env, const std::string& text);

    // Loads a class by its path ("com/example/Name") with the captured class loader (plain FindClass when none
    // was captured). Local reference or nullptr; a pending exception is described and cleared.
    static jclass findClass(JNIEnv* env, const char* classPath);

    // Describes and clears a pending Java exception; true when there was one. `where` names the failed call in
    // the engine log (never any data).
    static bool clearException(JNIEnv* env, const char* where);

    // Hands a native callback's work to the main thread's queue, also when the callback arrives on the main
    // thread (a Java method that calls back before it returns), so game handlers never run inside a wrapper's
    // Java call. Convert Java arguments before, on the calling thread.
    static void runOnMainThread(std::function<void()> work);
    // As runOnMainThread, but runs the work at once when called on the main thread (the connectivity callback).
    static void runOnMainThreadOrNow(std::function<void()> work);

    // A JNI local frame around one frame step on the main thread; both do nothing without a VM.
    static void beginFrame();
    static void endFrame();

    // Forgets the VM and the class loader (JvmHost::destroy).
    static void reset();
};

}  // namespace engine
