#include "play/NotifyBookPopupView.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "services/FirebaseEventsManager.h"

NotifyBookPopupView::NotifyBookPopupView() : WordPagePopupView(false) {
    setPopupType(POPUP_NOTIFY_BOOK);
    EventManager::RegisterForEvent(this, &NotifyBookPopupView::OnShowNotifyWord);
    EventManager::RegisterForEvent(this, &NotifyBookPopupView::OnCheckNotifyWordLaunch);
    EventManager::RegisterForEvent(this, &NotifyBookPopupView::OnShowBookForBonusWord);
}

NotifyBookPopupView::~NotifyBookPopupView() {
    EventManager::UnRegisterForEvent(this, &NotifyBookPopupView::OnShowNotifyWord);
    EventManager::UnRegisterForEvent(this, &NotifyBookPopupView::OnCheckNotifyWordLaunch);
    EventManager::UnRegisterForEvent(this, &NotifyBookPopupView::OnShowBookForBonusWord);
}

bool NotifyBookPopupView::init() { return initPage(); }

void NotifyBookPopupView::LoadDataInUI() {
    BasePopupView::LoadDataInUI();
    // One entry: the card never pages.
    ShowEntries({_WordMeaning(0, word, meaning)});
}

bool NotifyBookPopupView::LookUpId(const std::string& id) {
    // A failed lookup leaves the word on show as it was.
    std::string foundWord, foundMeaning;
    if (!LocalDBManager::getInstance()->getWordMeaningFromId(id, foundWord, foundMeaning)) return false;
    word = foundWord;
    meaning = foundMeaning;
    return true;
}

void NotifyBookPopupView::OnShowNotifyWord(EventShowNotifyWord* event) {
    if (!event) return;
    GlobalSettingManager::getInstance()->SetNotificationLaunch(true);
    if (LookUpId(event->wordId)) ViewManager::GetInstance()->showPopupView(POPUP_NOTIFY_BOOK);
}

void NotifyBookPopupView::OnShowBookForBonusWord(EventShowBookForBonusWord* event) {
    if (!event) return;
    std::string foundMeaning;
    if (!LocalDBManager::getInstance()->getWordMeaningFromWord(event->word, foundMeaning)) return;
    word = event->word;
    meaning = foundMeaning;
    ViewManager::GetInstance()->showPopupView(POPUP_NOTIFY_BOOK);
}

void NotifyBookPopupView::OnCheckNotifyWordLaunch(EventCheckNotifyLaunch* event) {
    if (!event) return;
    scheduleOnce(engine::schedule_selector(&NotifyBookPopupView::CheckNotifyLaunchAndDisplayWord), 0.1f);
}

void NotifyBookPopupView::CheckNotifyLaunchAndDisplayWord(float) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (!settings->IsNotificationLaunch()) return;
    settings->SetNotificationLaunch(false);
    const std::string id = settings->GetNotifWordId();
    if (LookUpId(id)) {
        ViewManager::GetInstance()->showPopupView(POPUP_NOTIFY_BOOK);
        FirebaseEventsManager::LogEventOneParam("event_notiflaunch_book", id, 0);
    } else {
        FirebaseEventsManager::LogEventOneParam("event_notiflaunch_other", "other", 0);
    }
}
