/*
 * Keeps run-time state in one object and derives layout scales, screen factors, calendar dates and
 * the month's picture. Day counts go through daysFromCivil, so they compare calendar dates and
 * ignore the time of day. The install date and the last invite day come from LocalDBManager, which
 * has to be ready before the methods that use them are called.
 */
#include "core/GlobalSettingManager.h"

#include <dirent.h>

#include <cstdio>

#include "core/ToastMessageView.h"
#include "data/LocalDBManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

GlobalSettingManager* GlobalSettingManager::ptrInstance = nullptr;

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, so that a day count is whole calendar days whatever the
// zone's daylight-saving rules.
int64_t daysFromCivil(int day, int month, int year) {
    // Counting years from March puts the leap day last, so a month's offset never depends on the
    // leap year. 1 March 2024 gives era 5, yearOfEra 24, dayOfYear 0 and dayOfEra 8766, hence
    // 730485 + 8766 - 719468 = 19783; 29 February counts as day 365 of year 2023 and gives 19782.
    int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Integer division truncates toward zero, so negative years are shifted by 399 to round down:
    // year -1 falls in era -1 with yearOfEra 399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yearOfEra = y - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

const char* const kMonthPictures[12] = {"BG100.jpg", "BG302.jpg", "BG121.jpg", "BG136.jpg",
                                        "BG154.jpg", "BG158.jpg", "BG205.jpg", "BG287.jpg",
                                        "BG269.jpg", "BG260.jpg", "BG228.jpg", "BG198.jpg"};
}  // namespace

GlobalSettingManager* GlobalSettingManager::getInstance() {
    if (!ptrInstance) ptrInstance = new GlobalSettingManager();
    return ptrInstance;
}

void GlobalSettingManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void GlobalSettingManager::SetLatestGameGridSnap(std::string snap, int sublevel, int childlevel, bool flag) {
    _snapshot = std::move(snap);
    _snapshotSublevel = sublevel;
    _snapshotChildlevel = childlevel;
    _snapshotFlag = flag;
}

void GlobalSettingManager::GetLatestGameGridSnapSublevel(int& sublevel, int& childlevel, bool& flag) const {
    sublevel = _snapshotSublevel;
    childlevel = _snapshotChildlevel;
    flag = _snapshotFlag;
}

void GlobalSettingManager::ShowToastMessage(std::string title, std::string message) {
    // The cast is unchecked, so the registered sprite must really be a ToastMessageView.
    if (auto* toast = static_cast<ToastMessageView*>(_toastView)) toast->Show(title, message);
}

void GlobalSettingManager::EnableToastMessage(bool enable) {
    if (auto* toast = static_cast<ToastMessageView*>(_toastView)) toast->SetEnable(enable);
}

void GlobalSettingManager::GetScreenXYFactors(float& x, float& y) {
    // Both zero means not computed yet; afterwards the first window size is kept. A width of 1080
    // gives 135.
    if (_screenFactorX == 0 && _screenFactorY == 0) {
        engine::Size window = engine::Director::getInstance()->getWinSize();
        _screenFactorX = window.width * 0.125f;
        _screenFactorY = window.height * 0.125f;
    }
    x = _screenFactorX;
    y = _screenFactorY;
}

void GlobalSettingManager::scaleByClass(float& x, float& y, float mid, float hd, float sd, float ssd) const {
    // The first flag set wins. With none set x and y keep the caller's values, so callers need to
    // initialise them.
    if (_mid) x = y = mid;
    else if (_hd) x = y = hd;
    else if (_sd) x = y = sd;
    else if (_ssd) x = y = ssd;
}

void GlobalSettingManager::GetBGScaleRes(float& x, float& y) const { scaleByClass(x, y, 1.2f, 2.7f, 2.1f, 2.38f); }

void GlobalSettingManager::GetBadgeScaleRes(float& x, float& y) const { scaleByClass(x, y, 1.2f, 2.2f, 2.0f, 2.1f); }

void GlobalSettingManager::GetBadgeViewScaleRes(float& x, float& y) const {
    scaleByClass(x, y, 0.6f, 1.1f, 1.05f, 1.2f);
}

void GlobalSettingManager::GetBGImageScaleFactor(float& x, float& y) const {
    scaleByClass(x, y, 0.42f, 1.0f, 0.78f, 0.73f);
}

engine::Sprite* GlobalSettingManager::GetScaledSpriteFromSprite(engine::Sprite* sprite, const engine::Size& scale) {
    if (!sprite || (scale.width == 1 && scale.height == 1)) return sprite;
    engine::Size size = sprite->getContentSize();
    // With a centred anchor this lays the scaled picture exactly over the target: 100 x 50 at
    // scale (2, 0.5) sits at (100, 12.5) in a 200 x 25 texture. The source sprite keeps this
    // position, scale and flip after the call.
    sprite->setPosition(engine::Vec2(scale.width * size.width / 2, scale.height * size.height / 2));
    sprite->setScale(scale.width, scale.height);
    // The render texture holds its picture mirrored; a flipped source comes out upright.
    sprite->setFlippedY(true);
    auto* target = engine::RenderTexture::create(static_cast<int>(scale.width * size.width),
                                                 static_cast<int>(scale.height * size.height));
    if (!target) return nullptr;
    target->begin();
    sprite->visit();
    target->end();
    return engine::Sprite::createWithTexture(target->getSprite()->getTexture());
}

bool GlobalSettingManager::IsPathPresent(std::string path) const {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    closedir(dir);
    return true;
}

void GlobalSettingManager::GetCurrentDate(int& day, int& month, int& year) {
    GetDate(static_cast<std::time_t>(engine::clock().nowSeconds()), day, month, year);
}

void GlobalSettingManager::GetDate(std::time_t time, int& day, int& month, int& year) {
    engine::LocalTime local = engine::clock().toLocal(static_cast<int64_t>(time));
    day = local.day;
    month = local.month;
    year = local.year;
}

int GlobalSettingManager::GetDaysPassedInstall() {
    // Starting from today makes a failed read count as installed today.
    int day = 0, month = 0, year = 0;
    GetCurrentDate(day, month, year);
    LocalDBManager::getInstance()->getInstallDate(day, month, year);
    return GetDaysPastDate(day, month, year);
}

int GlobalSettingManager::GetDaysPastDate(int& day, int& month, int& year) {
    int todayDay = 0, todayMonth = 0, todayYear = 0;
    GetCurrentDate(todayDay, todayMonth, todayYear);
    int64_t days = daysFromCivil(todayDay, todayMonth, todayYear) - daysFromCivil(day, month, year);
    return days > 0 ? static_cast<int>(days) : 0;
}

void GlobalSettingManager::GetDatePostXDays(int days, std::string& today, std::string& later) {
    auto format = [](const engine::LocalTime& local) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
        return std::string(text);
    };
    engine::Clock& clock = engine::clock();
    engine::LocalTime now = clock.toLocal(clock.nowSeconds());
    today = format(now);
    // Calendar days, like the day counts: adding x * 86400 s lands on the wrong date near a daylight-saving change.
    engine::LocalTime target = now;
    // The day may pass the month's end: 30 January plus 3 becomes day 33, which fromLocal has to
    // carry into 2 February.
    target.day += days;
    // A negative flag leaves daylight saving to be worked out for the target date, as with mktime;
    // today's flag may not apply there.
    target.isDst = -1;
    later = format(clock.toLocal(clock.fromLocal(target)));
}

bool GlobalSettingManager::IsTimeForInviteAction() {
    int days = GetDaysPassedInstall();
    int last = 0;
    LocalDBManager::getInstance()->getLastInviteAction(last, 0);
    // A last value of 0 means no action yet. Day 0 returns false, day 1 returns true and stores 1,
    // and the next true comes from day 6 on.
    if (!((days != 0 && last == 0) || days - last >= 5)) return false;
    // Asking uses up the turn: a true result restarts the five-day wait, so call this only when
    // acting on it.
    LocalDBManager::getInstance()->setLastInviteAction(days);
    return true;
}

std::string GlobalSettingManager::GetBackgroundImageForView() {
    engine::Clock& clock = engine::clock();
    int month = clock.toLocal(clock.nowSeconds()).month;
    // March reads index 2, BG121.jpg; a month out of range falls back to January's picture.
    return kMonthPictures[(month >= 1 && month <= 12) ? month - 1 : 0];
}

std::string GlobalSettingManager::getCurrentSublevelBGImage(int&) { return GetBackgroundImageForView(); }
