/*
 * Sends reminder and badge requests to Java and takes in what Java reports. Outgoing calls share
 * one bridge, which Init has to bind before they can reach Java. Incoming natives copy their
 * strings and post the work to the main thread, where it meets the token and callbacks kept in one
 * State. Callbacks need to be installed early: a remote notification that finds no launch callback
 * is dropped, not queued.
 */
#include "services/Notifications.h"

#include "engine/jni/JniHelper.h"
#include "services/JavaBridge.h"

namespace {
// The values index the method table in bridge(), so a new method goes to the same place in both.
enum Method {
    kCreate,
    kGetLaunchNotification,
    kErase,
    kIsPresent,
    kSetAppBadge,
    kGetAppBadge,
    kClearAppBadge,
};

// There is no lock: the natives do not touch the state on their calling thread but post closures
// that use it on the main thread. Code added here has to keep to that.
struct State {
    Notifications::NotificationSourceTypes launchType = Notifications::SourceLocal;
    std::string token;
    std::function<void(Notifications::NotificationItemInfo)> launchCallback;
    std::function<void()> tokenChanged;
    std::function<void()> absent;
};
// A function-local static is built on first use, so the state is ready even for a call made during
// another file's static initialisation.
State& state() {
    static State s;
    return s;
}

void JNICALL onRegister(JNIEnv*, jobject) { engine::JniHelper::runOnMainThread(Notifications::OnRegister); }
void JNICALL onUnregister(JNIEnv*, jobject) { engine::JniHelper::runOnMainThread(Notifications::OnUnregister); }
void JNICALL onToast(JNIEnv* env, jobject, jstring text) {
    std::string toast = engine::JniHelper::jstring2string(env, text);
    engine::JniHelper::runOnMainThread([toast] { Notifications::OnToast(toast); });
}

void JNICALL onRemoteNotification(JNIEnv* env, jobject, jstring type, jstring payload) {
    // Filled before the post, because the Java strings are local references that end with this
    // native call. Fields not set here keep their defaults, so fireTime is 0 and title is empty.
    Notifications::NotificationItemInfo item;
    item.kind = Notifications::SourceRemote;
    item.identifier = engine::JniHelper::jstring2string(env, type);
    item.payload = engine::JniHelper::jstring2string(env, payload);
    engine::JniHelper::runOnMainThread([item] {
        // The callback is looked up when the closure runs, so one installed after the notification
        // arrived but before this point still receives it.
        if (state().launchCallback) state().launchCallback(item);
    });
}

void JNICALL onRemoteNotificationToken(JNIEnv* env, jobject, jstring token) {
    std::string text = engine::JniHelper::jstring2string(env, token);
    engine::JniHelper::runOnMainThread([text] { Notifications::SetRemoteNotificationToken(text); });
}

#define S "Ljava/lang/String;"
JavaBridge& bridge() {
    static JavaBridge b(JavaBinding{"com/corvantel/Notifications/AndroidNotification",
                                    {{"AndroidNotificationCreate", "(" S S S S S "JI)V"},
                                     {"AndroidNotificationGetLaunchNotification", "()I"},
                                     {"AndroidNotificationErase", "(" S ")Z"},
                                     {"IsAndroidNotificationPresent", "(" S ")Z"},
                                     {"AndroidNotificationSetAppBadge", "(I)V"},
                                     {"AndroidNotificationGetAppBadge", "()I"},
                                     {"AndroidNotificationClearAppBadge", "()V"}},
                                    {engine::jni::native("OnRegister", "()V", onRegister),
                                     engine::jni::native("OnUnregister", "()V", onUnregister),
                                     engine::jni::native("OnRemoteNotification", "(" S S ")V", onRemoteNotification),
                                     engine::jni::native("SetRemoteNotificationToken", "(" S ")V",
                                                         onRemoteNotificationToken),
                                     engine::jni::native("OnToast", "(" S ")V", onToast)},
                                    false,
                                    "()Z"});
    return b;
}
#undef S
}  // namespace

bool Notifications::Init(NotificationsTypes) { return bridge().bind(); }

void Notifications::CreateNotification(const NotificationItemInfo& item) {
    bridge().callVoid(kCreate, item.identifier, item.title, item.message, item.secondTitle, item.data,
                      static_cast<int64_t>(item.fireTime), static_cast<int32_t>(item.flag));
}

bool Notifications::RemoveNotification(const std::string& identifier) { return bridge().callBool(kErase, identifier); }

void Notifications::IsNotificationPresent(std::string identifier) {
    // An unbound bridge answers nothing; only a Java "no" means the reminder is missing.
    if (!bridge().isBound() || !bridge().hasMethod(kIsPresent)) return;
    // The absent handler runs inside this call, before it returns; when the reminder exists or no
    // handler is installed, nothing happens.
    if (!bridge().callBool(kIsPresent, identifier) && state().absent) state().absent();
}

Notifications::NotificationSourceTypes Notifications::GetLaunchNotificationType() {
    int32_t type = bridge().callInt(kGetLaunchNotification);
    // The test comes before the cast, so no value outside the enum is stored: 2 becomes
    // SourceRemote, while 0, 7 or -1 become SourceLocal.
    state().launchType = (type == SourceLocalLaunch || type == SourceRemote)
                             ? static_cast<NotificationSourceTypes>(type)
                             : SourceLocal;
    return state().launchType;
}

void Notifications::SetLaunchNotificationType(NotificationSourceTypes type, void*) { state().launchType = type; }

std::string Notifications::GetRemoteNotificationToken() { return state().token; }

void Notifications::SetRemoteNotificationToken(const std::string& token) {
    // A repeated token stops here, so the callback is spared reports without a change. The stored
    // token starts empty, which means an empty first token is not reported either.
    if (token == state().token) return;
    // Stored before the callback runs, so a callback that calls GetRemoteNotificationToken reads
    // the new value.
    state().token = token;
    if (state().tokenChanged) state().tokenChanged();
}

void Notifications::SetLaunchNotificationCallback(std::function<void(NotificationItemInfo)> callback) {
    state().launchCallback = std::move(callback);
}

void Notifications::SetNotificationTokenChangedCallback(std::function<void()> callback) {
    state().tokenChanged = std::move(callback);
}

int Notifications::GetBadgeNumber() { return bridge().callInt(kGetAppBadge); }

void Notifications::SetBadgeNumber(int number) { bridge().callVoid(kSetAppBadge, number); }

// A constant answer; the system's notification permission is not consulted.
bool Notifications::IsPushNotificationEnabled() { return true; }

// OnRegister, OnUnregister and OnToast are the main-thread ends of three registered natives and
// take no action on what Java reports.
void Notifications::OnRegister() {}

void Notifications::OnUnregister() {}

void Notifications::OnToast(const std::string&) {}

void Notifications::SetNotificationAbsentHandler(std::function<void()> handler) {
    // Replaces the earlier handler; an empty function switches the reaction off, since
    // IsNotificationPresent tests it before the call.
    state().absent = std::move(handler);
}

const JavaBridge& Notifications::Bridge() { return bridge(); }
