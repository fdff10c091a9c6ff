#pragma once
// A thin value-returning wrapper over the JNI calls the bridges make. After every call that can throw, a pending
// Java exception is described and cleared, and the call answers its failure value (nullptr, false, 0).
// Call arguments may be bool, int32_t, int64_t, Java references or std::string; texts become Java strings for the
// call only (made through UTF-16, released afterwards), and a text Java cannot make fails the call.
#include <jni.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/jni/JniHelper.h"

namespace engine {
namespace jni {

// A native method to register: name, JNI signature, function.
using NativeMethod = JNINativeMethod;
template <class F>
NativeMethod native(const char* name, const char* signature, F* function) {
    return NativeMethod{const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

// Owns one local reference and deletes it when it goes.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    LocalRef(LocalRef&& o) noexcept : _env(o._env), _ref(std::exchange(o._ref, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;
    ~LocalRef() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    T get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JNIEnv* _env;
    T _ref;
};

namespace detail {
inline jvalue value(bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
inline jvalue value(int32_t v) { jvalue j; j.i = v; return j; }
inline jvalue value(int64_t v) { jvalue j; j.j = v; return j; }
inline jvalue value(jobject v) { jvalue j; j.l = v; return j; }
inline jvalue value(const LocalRef<jstring>& v) { return value(static_cast<jobject>(v.get())); }

template <class T>
const T& hold(JNIEnv*, const T& v) { return v; }
inline LocalRef<jstring> hold(JNIEnv* env, const std::string& text) {
    return LocalRef<jstring>(env, JniHelper::newString(env, text));
}
template <class T>
bool made(const T&) { return true; }
inline bool made(const LocalRef<jstring>& text) { return static_cast<bool>(text); }
}  // namespace detail

class Env {
public:
    // The calling thread's environment (attached when needed); empty when there is no VM.
    Env() : _env(JniHelper::getEnv()) {}
    // The environment a native method was given.
    explicit Env(JNIEnv* env) : _env(env) {}
    explicit operator bool() const { return _env != nullptr; }
    JNIEnv* raw() const { return _env; }
    template <class T>
    LocalRef<T> local(T ref) const { return LocalRef<T>(_env, ref); }

    jclass findClass(const char* classPath) { return JniHelper::findClass(_env, classPath); }
    jmethodID getMethodID(jclass cls, const char* name, const char* signature) {
        jmethodID id = _env->GetMethodID(cls, name, signature);
        return cleared("GetMethodID") ? nullptr : id;
    }
    jmethodID getStaticMethodID(jclass cls, const char* name, const char* signature) {
        jmethodID id = _env->GetStaticMethodID(cls, name, signature);
        return cleared("GetStaticMethodID") ? nullptr : id;
    }
    template <class... A>
    jobject newObject(jclass cls, jmethodID constructor, const A&... args) {
        return call<jobject>("NewObject", [&](const jvalue* v) { return _env->NewObjectA(cls, constructor, v); },
                             args...);
    }
    // True when every method was registered.
    bool registerNatives(jclass cls, const NativeMethod* methods, int count) {
        jint r = _env->RegisterNatives(cls, methods, count);
        return !cleared("RegisterNatives") && r == JNI_OK;
    }
    jobject newGlobalRef(jobject o) { return o ? _env->NewGlobalRef(o) : nullptr; }
    void deleteGlobalRef(jobject o) {
        if (o) _env->DeleteGlobalRef(o);
    }
    void deleteLocalRef(jobject o) {
        if (o) _env->DeleteLocalRef(o);
    }
    jstring newString(const std::string& text) { return JniHelper::newString(_env, text); }
    std::string toString(jstring text) { return JniHelper::jstring2string(_env, text); }

    // Instance calls.
    template <class... A>
    bool callVoidMethod(jobject o, jmethodID m, const A&... args) {
        return call<bool>("CallVoidMethod", [&](const jvalue* v) { _env->CallVoidMethodA(o, m, v); return true; },
                          args...);
    }
    template <class... A>
    bool callBooleanMethod(jobject o, jmethodID m, const A&... args) {
        return call<bool>("CallBooleanMethod",
                          [&](const jvalue* v) { return _env->CallBooleanMethodA(o, m, v) == JNI_TRUE; }, args...);
    }
    template <class... A>
    int32_t callIntMethod(jobject o, jmethodID m, const A&... args) {
        return call<int32_t>("CallIntMethod", [&](const jvalue* v) { return _env->CallIntMethodA(o, m, v); },
                             args...);
    }
    template <class... A>
    jobject callObjectMethod(jobject o, jmethodID m, const A&... args) {
        return call<jobject>("CallObjectMethod", [&](const jvalue* v) { return _env->CallObjectMethodA(o, m, v); },
                             args...);
    }
    // A method answering a Java string, as text ("" on failure or null).
    template <class... A>
    std::string callStringMethod(jobject o, jmethodID m, const A&... args) {
        return text(callObjectMethod(o, m, args...));
    }

    // Static calls.
    template <class... A>
    jobject callStaticObjectMethod(jclass c, jmethodID m, const A&... args) {
        return call<jobject>("CallStaticObjectMethod",
                             [&](const jvalue* v) { return _env->CallStaticObjectMethodA(c, m, v); }, args...);
    }
    template <class... A>
    bool callStaticVoidMethod(jclass c, jmethodID m, const A&... args) {
        return call<bool>("CallStaticVoidMethod",
                          [&](const jvalue* v) { _env->CallStaticVoidMethodA(c, m, v); return true; }, args...);
    }
    template <class... A>
    bool callStaticBooleanMethod(jclass c, jmethodID m, const A&... args) {
        return call<bool>("CallStaticBooleanMethod",
                          [&](const jvalue* v) { return _env->CallStaticBooleanMethodA(c, m, v) == JNI_TRUE; },
                          args...);
    }
    template <class... A>
    int32_t callStaticIntMethod(jclass c, jmethodID m, const A&... args) {
        return call<int32_t>("CallStaticIntMethod",
                             [&](const jvalue* v) { return _env->CallStaticIntMethodA(c, m, v); }, args...);
    }
    template <class... A>
    std::string callStaticStringMethod(jclass c, jmethodID m, const A&... args) {
        return text(callStaticObjectMethod(c, m, args...));
    }

    bool exceptionCheck() { return _env->ExceptionCheck() == JNI_TRUE; }
    void exceptionDescribe() { _env->ExceptionDescribe(); }
    void exceptionClear() { _env->ExceptionClear(); }

private:
    bool cleared(const char* where) { return JniHelper::clearException(_env, where); }

    std::string text(jobject answer) {
        LocalRef<jobject> held(_env, answer);
        return toString(static_cast<jstring>(held.get()));
    }

    // Converts the arguments, makes the call, then checks for a Java exception: the failure value R() when a
    // text could not be made or Java threw (a returned reference is then released).
    template <class R, class Call, class... A>
    R call(const char* where, Call&& invoke, const A&... args) {
        auto held = std::make_tuple(detail::hold(_env, args)...);
        return std::apply(
            [&](const auto&... h) -> R {
                if (!(detail::made(h) && ...)) return R();
                jvalue v[] = {detail::value(h)..., jvalue{}};
                R r = invoke(v);
                if (!cleared(where)) return r;
                if constexpr (std::is_same_v<R, jobject>) deleteLocalRef(r);
                return R();
            },
            held);
    }

    JNIEnv* _env;
};

}  // namespace jni
}  // namespace engine
