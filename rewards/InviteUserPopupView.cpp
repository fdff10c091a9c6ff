/*
 * Lays out a small popup with a title, a message, a dark banner under a "send invite" label, and a
 * row of three share buttons with captions. init() places the parts from the top of the frame
 * downward, then corrects the button row and the send label against the space left at the bottom.
 * A tap goes through a lambda to one of the menu callbacks, which starts the share and then logs
 * an event. The popup begins hidden and the callbacks do not close it.
 */
#include "rewards/InviteUserPopupView.h"

#include <algorithm>

#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "rewards/RewardWidgets.h"
#include "services/FirebaseEventsManager.h"
#include "services/GenericUtils.h"
#include "services/NativeShareHelper.h"

InviteUserPopupView::InviteUserPopupView() { setPopupType(POPUP_INVITE_USER); }

bool InviteUserPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    // Sizes derive from the frame: with W = 600, e is 66, so the title is 66 high and the message
    // text 33.
    const float W = _frameSize.width, H = _frameSize.height, e = 0.11f * W;
    LanguageManager* texts = LanguageManager::getInstance();
    _title = rewardui::label(texts->getLangString("inviteuser_getfree"), e, _frame);
    _message = rewardui::message(texts->getLangString("inviteuser_message"), e / 2, engine::Size(0.75f * W, 0.2f * H),
                                 _frame);
    _send = rewardui::label(texts->getLangString("inviteuser_sendinvite"), 0.08f * W, _frame);
    if (!_title || !_message || !_send) return false;
    _title->setPosition(engine::Vec2(W / 2, H - 1.4f * e));
    _message->setPosition(engine::Vec2(W / 2, H - 2.5f * e));
    // bannerHeight stays 0 when the banner picture cannot be had; the send label then sits one
    // label height below y1.
    float y1 = H - 3 * e - 0.2f * H, bannerHeight = 0;
    if (engine::Sprite* banner = rewardui::picture("FreeBanner.png")) {
        banner->setColor(engine::Color3B(0, 0, 0));
        banner->setPosition(engine::Vec2(W / 2, y1));
        bannerHeight = banner->getContentSize().height;
        _frame->addChild(banner, 0);
    }
    const float y2 = y1 - bannerHeight / 2 - _send->getContentSize().height;
    _send->setPosition(engine::Vec2(W / 2, y2));

    // The three arrays run in parallel: index i picks the picture, the caption key and the
    // callback of one button, so they must be reordered together.
    const char* pictures[] = {"Mail.png", "Text.png", "InviteOthers.png"};
    const char* keys[] = {"inviteuser_email", "inviteuser_text", "inviteuser_more"};
    const engine::MenuItem::ccMenuCallback callbacks[] = {
        [this](engine::Ref* sender) { menuCallbackEmail(sender); },
        [this](engine::Ref* sender) { menuCallbackText(sender); },
        [this](engine::Ref* sender) { menuCallbackMore(sender); }};
    for (int i = 0; i < 3; ++i) {
        _buttons[i] = rewardui::button(pictures[i], callbacks[i]);
        // The buttons are dereferenced below without a check, so one that fails ends init(). A
        // failed caption is tolerated.
        if (!_buttons[i]) return false;
    }
    const engine::Size mail = _buttons[0]->getContentSize();
    for (int i = 0; i < 3; ++i) {
        // The caption is a child of its button, so its position is in button coordinates: the
        // negative y puts it below the button's lower edge.
        _labels[i] = rewardui::label(texts->getLangString(keys[i]), 0.3f * mail.width, _buttons[i]);
        if (_labels[i])
            _labels[i]->setPosition(engine::Vec2(_buttons[i]->getContentSize().width / 2, -mail.height / 3));
    }
    const engine::Size gap(mail.width / 2, mail.height);
    const auto blank = [this](engine::Ref* sender) { menuCallbackBlank(sender); };
    engine::Menu* row = engine::Menu::create(_buttons[0], rewardui::spacer(gap, blank), _buttons[1],
                                             rewardui::spacer(gap, blank), _buttons[2]);
    row->alignItemsHorizontallyWithPadding(1);
    // The labels under the buttons stay on the frame's plate, clear of its bottom rim.
    const float labelHeight = _labels[0] ? _labels[0]->getContentSize().height : 0;
    // The lowest row centre that keeps the captions off the rim. With buttons 60 high, captions 12
    // and a rim of 10: 30 + 20 + 6 + 10 = 66.
    const float lowest = mail.height / 2 + mail.height / 3 + labelHeight / 2 + frameRim(_frameSize);
    row->setPosition(engine::Vec2(W / 2, std::max(y2 - 1.2f * mail.height, lowest)));
    // Raised off the rim, the buttons may reach "Send Invite": it goes up by as much, onto the banner's lower part.
    const float sendBottom = _send->getPositionY() - _send->getContentSize().height / 2;
    const float buttonsTop = row->getPositionY() + mail.height / 2 + 0.01f * H;
    // With the label's bottom at 100 and the buttons' top at 112, the label rises by 12.
    if (buttonsTop > sendBottom) _send->setPositionY(_send->getPositionY() + buttonsTop - sendBottom);
    _frame->addChild(row, 1);
    setVisible(false);
    return true;
}

void InviteUserPopupView::menuCallbackEmail(engine::Ref*) {
    // The share call comes first and its outcome is not consulted, so the event counts taps, not
    // sent invitations.
    GenericUtils::getInstance()->SendAppAndroidShareMail();
    FirebaseEventsManager::LogEventOneParam("event_invite_friends_email", "send", 0);
}

void InviteUserPopupView::menuCallbackText(engine::Ref*) {
    NativeShareHelper::getInstance()->ShareTextMessage();
    FirebaseEventsManager::LogEventOneParam("event_invite_friends_text", "send", 0);
}

void InviteUserPopupView::menuCallbackMore(engine::Ref*) {
    NativeShareHelper::getInstance()->ShareOtherMessage();
    FirebaseEventsManager::LogEventOneParam("event_invite_friends_more", "send", 0);
}
