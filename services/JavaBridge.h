#pragma once
// The state and binding shared by the native bridges to the app's Java classes: the global reference to one Java
// object, one method id per Java method of the bridge's table, and one wrapper call per return type.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/jni/Env.h"

struct JavaMethod {
    const char* name;
    const char* signature;
};

struct JavaBinding {
    const char* classPath;
    std::vector<JavaMethod> methods = {};  // looked up in this order
    std::vector<engine::jni::NativeMethod> natives = {};
    bool objectAfterNatives = false;      // the connectivity bridge creates its object after registering
    const char* initSignature = nullptr;  // "()Z" or "(Ljava/lang/String;)Z"; nullptr: no Java "Init"
};

class JavaBridge {
public:
    explicit JavaBridge(JavaBinding binding);

    // Finds the class, creates the object, looks up the methods, registers the natives, keeps a global
    // reference and calls the Java "Init" (given `initText` when it takes a text). Stops at the first step that
    // fails and answers false; a failing "Init" leaves the bridge usable. Rebinding drops the old object first.
    bool bind(const std::string& initText = std::string());

    bool isBound() const { return _object != nullptr; }
    bool hasMethod(std::size_t index) const { return _ids.at(index) != nullptr; }

    // Each does nothing and answers false / 0 / "" unless the object and the method id are set, or when Java
    // throws (the exception is described and cleared). Texts go as Java strings released after the call.
    template <class... A>
    void callVoid(std::size_t index, const A&... args) const {
        invoke<void>(index, args...);
    }
    template <class... A>
    bool callBool(std::size_t index, const A&... args) const {
        return invoke<bool>(index, args...);
    }
    template <class... A>
    int32_t callInt(std::size_t index, const A&... args) const {
        return invoke<int32_t>(index, args...);
    }
    template <class... A>
    std::string callString(std::size_t index, const A&... args) const {
        return invoke<std::string>(index, args...);
    }

private:
    template <class R, class... A>
    R invoke(std::size_t index, const A&... args) const {
        jmethodID method = _ids.at(index);
        if (!_object || !method) return R();
        engine::jni::Env env;
        if (!env) return R();
        if constexpr (std::is_void_v<R>) {
            env.callVoidMethod(_object, method, args...);
        } else if constexpr (std::is_same_v<R, bool>) {
            return env.callBooleanMethod(_object, method, args...);
        } else if constexpr (std::is_same_v<R, int32_t>) {
            return env.callIntMethod(_object, method, args...);
        } else {
            return env.callStringMethod(_object, method, args...);
        }
    }

    JavaBinding _binding;
    jobject _object = nullptr;  // global reference
    std::vector<jmethodID> _ids;
};
