/*
 * Binds a table of Java methods to one Java object and keeps what later calls need: a global
 * reference and the method ids. bind resets both before it looks anything up, and _object is set
 * only after all table methods were found, so after a failed lookup the wrappers return their
 * defaults.
 */
#include "services/JavaBridge.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace {
const char* kTag = "JavaBridge";
const char* kTextInit = "(Ljava/lang/String;)Z";
}  // namespace

// Members are initialised in declaration order, so the size is read from the table already moved
// into _binding.
JavaBridge::JavaBridge(JavaBinding binding) : _binding(std::move(binding)), _ids(_binding.methods.size(), nullptr) {}

bool JavaBridge::bind(const std::string& initText) {
    engine::jni::Env env;
    if (!env) return false;
    env.deleteGlobalRef(_object);
    _object = nullptr;
    std::fill(_ids.begin(), _ids.end(), nullptr);

    const char* path = _binding.classPath;
    bool textInit = _binding.initSignature && std::strcmp(_binding.initSignature, kTextInit) == 0;
    auto text = env.local(textInit ? env.newString(initText) : nullptr);
    if (textInit && !text) return false;
    jobject local = nullptr;
    // Logs the failed step and releases the object's local reference, if one was created.
    auto fail = [&](const char* what, const char* name) {
        engine::logWithTag(engine::LogLevel::Error, kTag, "%s: %s%s", path, what, name);
        env.deleteLocalRef(local);
        return false;
    };

    auto cls = env.local(env.findClass(path));
    if (!cls) return fail("class not found", "");
    jmethodID constructor = env.getMethodID(cls.get(), "<init>", "()V");
    if (!constructor) return fail("no constructor", "");
    auto create = [&] { return (local = env.newObject(cls.get(), constructor)) != nullptr; };
    if (!_binding.objectAfterNatives && !create()) return fail("no object", "");
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        jmethodID id = env.getMethodID(cls.get(), _binding.methods[i].name, _binding.methods[i].signature);
        if (!id) return fail("method not found: ", _binding.methods[i].name);
        _ids[i] = id;
    }
    if (!_binding.natives.empty()) {
        env.registerNatives(cls.get(), _binding.natives.data(), static_cast<int>(_binding.natives.size()));
    }
    if (_binding.objectAfterNatives && !create()) return fail("no object", "");
    // A local reference ends with the current native call; the global one keeps the object alive
    // for later calls and other threads.
    _object = env.newGlobalRef(local);
    if (!_object) return fail("no global reference", "");
    env.deleteLocalRef(local);
    // Cleared so that a later fail() does not release the same reference twice.
    local = nullptr;
    if (!_binding.initSignature) return true;

    jmethodID init = env.getMethodID(cls.get(), "Init", _binding.initSignature);
    if (!init) return fail("no Init method", "");
    return textInit ? env.callBooleanMethod(_object, init, static_cast<jobject>(text.get()))
                    : env.callBooleanMethod(_object, init);
}
