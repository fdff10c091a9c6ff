/*
 * Passes share requests to Java and brings the result back to C++. A share with a callback first
 * puts it in the pending slot, then calls Java; the boolean returned at once is Java's answer to
 * the call, not the outcome of the share. The outcome comes later through the registered native,
 * moves to the main thread, empties the slot and travels on in a CallbackDelayed node, which waits
 * in the running scene before it calls back. The email share takes no callback and leaves the slot
 * alone.
 */
#include "services/NativeShare.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/scene/Scene.h"
#include "services/JavaBridge.h"

namespace {
// The values index the method table in bridge(), so both must keep the same order: kShareImage is
// 2 and picks the third entry.
enum Method { kShareMessage, kShareTextMessage, kShareImage, kShareEmail };

NativeShare::ResultCallback& pending() {
    static NativeShare::ResultCallback slot;
    return slot;
}

void JNICALL onNativeShareCallback(JNIEnv* env, jobject, jstring result, jboolean success) {
    // Converted here, while env and the local reference are still valid; the lambda runs later and
    // carries only copies.
    std::string text = engine::JniHelper::jstring2string(env, result);
    bool ok = success == JNI_TRUE;
    engine::JniHelper::runOnMainThread([text, ok] {
        if (!pending()) return;
        // The slot is emptied before delivery, so a second result stops at the test above, and a
        // callback that starts another share can fill it again. The explicit nullptr matters
        // because a moved-from std::function has no specified content.
        NativeShare::ResultCallback callback = std::move(pending());
        pending() = nullptr;
        if (CallbackDelayed* node = CallbackDelayed::create()) node->Start(std::move(callback), text, ok);
    });
}

#define S "Ljava/lang/String;"
JavaBridge& bridge() {
    static JavaBridge b(JavaBinding{"com/corvantel/nativeshare/NativeShare",
                                    {{"ShareMessage", "(" S S ")Z"},
                                     {"ShareTextMessage", "(" S S ")Z"},
                                     {"ShareImage", "(" S S S ")Z"},
                                     {"ShareEmail", "(" S S ")Z"}},
                                    {engine::jni::native("OnNativeShareCallback", "(" S "Z)V", onNativeShareCallback)}});
    return b;
}
#undef S
}  // namespace

bool NativeShare::Init() { return bridge().bind(); }

bool NativeShare::ShareMessage(const std::string& message, const std::string& url, ResultCallback callback) {
    // Stored before the Java call, so that a result arriving quickly already finds its callback.
    pending() = std::move(callback);
    return bridge().callBool(kShareMessage, message, url);
}

bool NativeShare::ShareTextMessage(const std::string& message, const std::string& url, ResultCallback callback) {
    pending() = std::move(callback);
    return bridge().callBool(kShareTextMessage, message, url);
}

bool NativeShare::ShareImage(const std::string& title, const std::string& url, const std::string& file,
                             ResultCallback callback) {
    pending() = std::move(callback);
    return bridge().callBool(kShareImage, title, url, file);
}

bool NativeShare::ShareEmail(std::string& subject, std::string& body) {
    return bridge().callBool(kShareEmail, subject, body);
}

const JavaBridge& NativeShare::Bridge() { return bridge(); }

CallbackDelayed* CallbackDelayed::create() { return engine::createAndInit<CallbackDelayed>(); }

bool CallbackDelayed::init() { return Node::init(); }

void CallbackDelayed::Start(NativeShare::ResultCallback callback, std::string text, bool success) {
    _callback = std::move(callback);
    _text = std::move(text);
    _success = success;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::logWithTag(engine::LogLevel::Warn, "NativeShare", "share result dropped: no running scene");
        return;
    }
    // The scene holds the node during the delay, which keeps the captured this valid until the
    // action fires.
    scene->addChild(this);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { ExecuteCallback(); })}));
}

void CallbackDelayed::ExecuteCallback() {
    retain();  // the callback may outlive our place in the scene
    if (_callback) _callback(_text, _success);
    removeFromParent();
    release();
}
