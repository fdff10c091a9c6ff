/*
 * Forwards static ad calls to one Java object and brings that object's ad reports back to C++.
 * Outgoing calls run synchronously through the shared bridge(), each picking its Java method by a
 * Method index; until Init has bound the bridge they do nothing and the queries answer false.
 * Reports travel the other way: onAdChangeEvent copies the texts, queues a task for the main
 * thread, and the task passes them to the function kept in handler().
 */
#include "services/AdsAdMobManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/jni/JniHelper.h"
#include "services/JavaBridge.h"

namespace {
// Each value is an index into the method table in bridge(), so both lists must keep the same
// order: kShowBanner is 5 and selects "showBanner". A change to only one of them still compiles
// but calls a different Java method.
enum Method {
    kRequestRewardAds,
    kRequestInterstitialAds,
    kRequestBannerAds,
    kPlayRewardAd,
    kPlayInterstitial,
    kShowBanner,
    kHideBanner,
    kIsAvailableBanner,
    kIsPrivacyOptionsAvailable,
    kShowPrivacyOptionsForm,
};

AdsAdMobManager::AdChangeHandler& handler() {
    static AdsAdMobManager::AdChangeHandler h;
    return h;
}

// Leading blanks, one sign, digits up to the first other character; 0 without digits; clamped to int.
int stateValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Capping after each digit keeps the product small, so no number of digits can overflow.
        // The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN, while
        // "99999999999" ends as 2147483647.
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

void JNICALL onAdChangeEvent(JNIEnv* env, jobject, jstring adType, jstring state) {
    // The jstrings are local references, valid only on this thread during this call, so the queued
    // task must capture copies.
    std::string type = engine::JniHelper::jstring2string(env, adType);
    std::string stateText = engine::JniHelper::jstring2string(env, state);
    engine::JniHelper::runOnMainThread([type, stateText] {
        // The handler is looked up when the task runs, so one installed after the event was queued
        // still receives it.
        if (handler()) handler()(type, stateValue(stateText));
    });
}

JavaBridge& bridge() {
    static JavaBridge b(JavaBinding{
        "com/corvantel/AdsAdMob/AdsAdMobHandler",
        {{"RequestRewardAds", "()V"},
         {"RequestInterstitialAds", "()V"},
         {"RequestBannerAds", "()V"},
         {"PlayRewardAd", "()V"},
         {"PlayInterstitial", "()V"},
         {"showBanner", "()V"},
         {"hideBanner", "()V"},
         {"isAvailableBanner", "()Z"},
         {"isPrivacyOptionsAvailable", "()Z"},
         {"showPrivacyOptionsForm", "()V"}},
        {engine::jni::native("OnAdChangeEvent", "(Ljava/lang/String;Ljava/lang/String;)V", onAdChangeEvent)},
        false,
        "()Z"});
    return b;
}
}  // namespace

// False can also be the answer of Java's Init itself, in which case the bridge is bound and
// usable.
bool AdsAdMobManager::Init(std::string) { return bridge().bind(); }

void AdsAdMobManager::Initialize() {}

void AdsAdMobManager::PlayBannerAd() {}

void AdsAdMobManager::RequestRewardAds() { bridge().callVoid(kRequestRewardAds); }

void AdsAdMobManager::RequestInterstitialAds() { bridge().callVoid(kRequestInterstitialAds); }

void AdsAdMobManager::RequestBannerAds() { bridge().callVoid(kRequestBannerAds); }

void AdsAdMobManager::PlayRewardAd() { bridge().callVoid(kPlayRewardAd); }

void AdsAdMobManager::PlayInterstitial() { bridge().callVoid(kPlayInterstitial); }

void AdsAdMobManager::Show() { bridge().callVoid(kShowBanner); }

void AdsAdMobManager::Hide() { bridge().callVoid(kHideBanner); }

bool AdsAdMobManager::IsAvailable() { return bridge().callBool(kIsAvailableBanner); }

bool AdsAdMobManager::IsPrivacyOptionsAvailable() { return bridge().callBool(kIsPrivacyOptionsAvailable); }

void AdsAdMobManager::ShowPrivacyOptionsForm() { bridge().callVoid(kShowPrivacyOptionsForm); }

void AdsAdMobManager::SetAdChangeCallback(std::function<void(ADInfo)> callback) {
    static std::function<void(ADInfo)> kept;
    kept = std::move(callback);
}

// Call it on the main thread: the queued reports read the same function object there without a
// lock.
void AdsAdMobManager::SetAdChangeHandler(AdChangeHandler h) { handler() = std::move(h); }

const JavaBridge& AdsAdMobManager::Bridge() { return bridge(); }
