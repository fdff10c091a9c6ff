#pragma once
// The bridge to the Java share sheet. A share with a result callback keeps it in one pending slot (a later share
// replaces it); the result the sheet reports ("OnNativeShareCallback") reaches that callback on the main thread
// 0.5 s after it arrives, once.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

class JavaBridge;

class NativeShare {
public:
    using ResultCallback = std::function<void(std::string, bool)>;

    static bool Init();
    // Each answers the Java answer (false when the bridge is not bound).
    static bool ShareMessage(const std::string& message, const std::string& url, ResultCallback callback);
    static bool ShareTextMessage(const std::string& message, const std::string& url, ResultCallback callback);
    static bool ShareImage(const std::string& title, const std::string& url, const std::string& file,
                           ResultCallback callback);
    static bool ShareEmail(std::string& subject, std::string& body);

    static const JavaBridge& Bridge();
};

// Delivers a share result after 0.5 s from the running scene, then removes itself.
class CallbackDelayed : public engine::Node {
public:
    static CallbackDelayed* create();
    bool init() override;
    void Start(NativeShare::ResultCallback callback, std::string text, bool success);
    void ExecuteCallback();

private:
    NativeShare::ResultCallback _callback;
    std::string _text;
    bool _success = false;
};
