/*
 * Builds the popup once, hidden, and refills the same nodes for each badge shown. OnShowBadge
 * reads the stored badge, sets title, picture and name, and lays them out again; LoadDataInUI then
 * starts the shine and, for a new badge, a celebration in which each step schedules the next. The
 * newBadge flag links the two, so the event has to arrive before the popup loads its data. Sharing
 * runs on a path of its own: a short wait, a capture of the screen, and the result handed on to
 * the share helper.
 */
#include "rewards/BadgesPopupView.h"

#include <algorithm>

#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/SharePicture.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "screens/LoginManager.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);

// Gives a particle system that stays quiet until resetSystem starts it. A failed load comes back
// as null; the effects are optional, so each later use tests its pointer first.
engine::ParticleSystemQuad* stoppedSystem(const char* file) {
    engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(file);
    if (system) system->stopSystem();
    return system;
}
}  // namespace

BadgesPopupView::BadgesPopupView() {
    setPopupType(POPUP_BADGES);
    // The destructor takes this registration back; without that, an event could still be delivered
    // to a destroyed popup.
    EventManager::RegisterForEvent(this, &BadgesPopupView::OnShowBadge);
}

BadgesPopupView::~BadgesPopupView() { EventManager::UnRegisterForEvent(this, &BadgesPopupView::OnShowBadge); }

bool BadgesPopupView::init() {
    _frameStyle = 4;
    if (!BasePopupView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const float W = _frameSize.width;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();

    titleLabel = engine::Label::createWithTTF(texts->getLangString("badges_head"), font,
                                              settings->IsMidRes() ? 0.11f * W : 0.1f * W);
    // This picture and the name below are placeholders that give layOut something to measure until
    // OnShowBadge brings a real badge.
    picture = engine::Sprite::create("bg_1.png");
    nameLabel = engine::Label::createWithTTF("ANT", font, 0.08f * W);
    engine::Sprite* button = engine::Sprite::createWithSpriteFrameName("RoundButton.png");
    if (!titleLabel || !picture || !nameLabel || !button) return false;
    titleLabel->setTextColor(kWhite);
    nameLabel->setTextColor(kWhite);
    nameLabel->enableBold();
    _frame->addChild(titleLabel, 2);
    _frame->addChild(picture, 1);
    _frame->addChild(nameLabel, 2);
    float scaleX = 1, scaleY = 1;
    // The scale is set once and stays when OnShowBadge swaps the texture, so layOut can rely on it
    // for the drawn height of any picture.
    settings->GetBadgeScaleRes(scaleX, scaleY);
    picture->setScale(scaleX, scaleY);

    shine = stoppedSystem("particles/Shine.plist");
    if (shine) {
        shine->setScale(2);
        picture->addChild(shine);
    }
    const engine::Size S = engine::Director::getInstance()->getWinSize();
    const char* confettiFiles[2] = {"particles/Confetti1.plist", "particles/Confetti2.plist"};
    const engine::Vec2 fireworkAt[2] = {engine::Vec2(0.3f * S.width, 0.4f * S.height),
                                        engine::Vec2(0.7f * S.width, 0.8f * S.height)};
    for (int i = 0; i < 2; ++i) {
        // The assignment inside the condition keeps the pointer and skips the placing if the
        // effect did not load. These systems hang on the popup and not on the frame, because their
        // positions are fractions of the window.
        if ((confetti[i] = stoppedSystem(confettiFiles[i]))) {
            confetti[i]->setPosition(engine::Vec2(S.width / 2, S.height));
            addChild(confetti[i], 5);
        }
        if ((fireworks[i] = stoppedSystem("particles/firework1.plist"))) {
            fireworks[i]->setPosition(fireworkAt[i]);
            addChild(fireworks[i], 5);
        }
    }

    auto* share = CustomMenuItemSprite::create(button, button, button,
                                               [this](engine::Ref* s) { menuCallbackNativeShare(s); }, true);
    const engine::Size b = button->getContentSize();
    if (engine::Label* label = engine::Label::createWithTTF(texts->getLangString("share_native"), font, 0.6f * b.height)) {
        label->setTextColor(kWhite);
        label->setPosition(engine::Vec2(b.width / 2, b.height / 2));
        share->addChild(label, 1);
    }
    engine::Menu* menu = engine::Menu::create(share);
    menu->setPosition(engine::Vec2(W / 2, aboveBottomRim(0.7f * b.height, b.height / 2)));
    _frame->addChild(menu, 2);
    shareButton = share;

    // Needs the title, picture and name created above, since it measures all three.
    layOut();
    setVisible(false);
    return true;
}

// Title at the top, the picture under it, the name under the picture: the sizes change with the badge shown.
void BadgesPopupView::layOut() {
    const float W = _frameSize.width, H = _frameSize.height;
    const float T = titleLabel->getContentSize().height;
    // The content size leaves out the node's own scale, so it is multiplied in to get the height
    // as drawn.
    const float P = picture->getContentSize().height * picture->getScaleY();
    // All three come down together as far as the title needs to clear the frame's top rim.
    const float drop = H - T / 2 - belowTopRim(H - T / 2, T / 2);
    // For example, with H 1000, T 100, P 300, a name 50 high and a drop of 20, the title's centre
    // is at 930, the picture's at 700 and the name's at 495. That leaves 30 between title and
    // picture and 30 between picture and name.
    titleLabel->setPosition(engine::Vec2(W / 2, H - T / 2 - drop));
    picture->setPosition(engine::Vec2(W / 2, H - T - 0.6f * P - drop));
    nameLabel->setPosition(engine::Vec2(W / 2, H - T - P - 1.7f * nameLabel->getContentSize().height - drop));
    if (shine) {
        const engine::Size size = picture->getContentSize();
        // The shine is a child of the picture, so this centre is in the picture's unscaled units.
        shine->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        // Twice the picture's size, but its farthest star stays on the frame's plate, clear of the rim: a wide
        // picture on a narrow frame would send it past the frame's edge.
        const float reach = shine->getStartRadius() + shine->getStartRadiusVar() +
                            (shine->getStartSize() + shine->getStartSizeVar()) / 2;
        // The shortest way from the picture's centre to an edge of the frame, less the rim. The
        // picture is centred across, so W / 2 covers both sides.
        const float room = std::min(W / 2, std::min(picture->getPositionY(), H - picture->getPositionY())) -
                           frameRim(_frameSize);
        const float scale = picture->getScaleX();
        // The picture's scale also enlarges its child, so reach is multiplied by it before the
        // comparison. With reach 100, scale 0.8 and room 120 the shine gets 120 / 80 = 1.5; with
        // room 200 it would get 2.5 and is held at 2. The test keeps a zero reach or scale out of
        // the division.
        shine->setScale(reach > 0 && scale > 0 ? std::min(2.0f, room / (reach * scale)) : 2.0f);
    }
}

void BadgesPopupView::OnShowBadge(EventShowBadge* event) {
    _BadgeData badge;
    // For an id that is not stored the popup keeps the badge it had, badgeId included.
    if (!LocalDBManager::getInstance()->getBadgeData(event->badgeId, badge)) return;
    badgeId = event->badgeId;
    if (badge.Image.empty()) return;
    LanguageManager* texts = LanguageManager::getInstance();
    if (event->isNew) {
        titleLabel->setString(texts->getLangString("new_badges_head"));
        // Only raised here; LoadDataInUI lowers it once the celebration has started, so opening
        // again without a new event shows the badge quietly.
        newBadge = true;
    } else {
        titleLabel->setString(texts->getLangString("badges_head"));
    }
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(badge.Image)) {
        picture->setTexture(texture);
        // The rectangle has to follow the texture, or a picture of another size would be cut to
        // the bounds of the previous one.
        picture->setTextureRect(engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    }
    nameLabel->setString(badge.Name);
    // Comes last because the new texts and picture change the sizes it measures.
    layOut();
}

void BadgesPopupView::LoadDataInUI() {
    if (newBadge) {
        OnShowNewBadge();
        newBadge = false;
    }
    // Runs at every opening, for new and old badges alike; Cleanup stops it again.
    if (shine) shine->resetSystem();
    BasePopupView::LoadDataInUI();
}

void BadgesPopupView::OnShowNewBadge() {
    if (fireworks[0]) fireworks[0]->resetSystem();
    AudioManager* audio = AudioManager::getInstance();
    audio->PlayRocketExplode();
    audio->PlayBadgeReveal();
    // Starts a chain of single timers: the second firework follows at about 0.1 s, the confetti at
    // 0.2 s, and its stop at 1.2 s.
    scheduleOnce(engine::schedule_selector(&BadgesPopupView::OnShowBadgeFireworks), 0.1f);
}

void BadgesPopupView::OnShowBadgeFireworks(float) {
    if (fireworks[1]) fireworks[1]->resetSystem();
    AudioManager::getInstance()->PlayRocketExplode();
    scheduleOnce(engine::schedule_selector(&BadgesPopupView::OnShowBadgeConfettis), 0.1f);
}

void BadgesPopupView::OnShowBadgeConfettis(float) {
    for (engine::ParticleSystemQuad* system : confetti)
        if (system) system->resetSystem();
    scheduleOnce(engine::schedule_selector(&BadgesPopupView::onStopConfetti), 1.0f);
}

void BadgesPopupView::onStopConfetti(float) {
    for (engine::ParticleSystemQuad* system : confetti)
        if (system) system->stopSystem();
}

void BadgesPopupView::Cleanup() {
    BasePopupView::Cleanup();
    if (shine) shine->stopSystem();
}

void BadgesPopupView::menuCallbackNativeShare(engine::Ref*) {
    // Keeps the popup open and toasts away while the capture is pending; the 0.1 s delay leaves
    // time for the screen to be drawn that way.
    setCanClosePopup(false);
    GlobalSettingManager::getInstance()->EnableToastMessage(false);
    scheduleOnce(engine::schedule_selector(&BadgesPopupView::onTakeSnapShot), 0.1f);
}

void BadgesPopupView::onTakeSnapShot(float) {
    // The callback holds a plain this, so the popup must outlive the capture.
    CaptureSharePicture(sharePicturePath,
                        [this](bool ok, const std::string& path) { afterScreenShotCaptured(ok, path); });
}

void BadgesPopupView::afterScreenShotCaptured(bool ok, std::string path) { ShareCapturedPicture(this, ok, path); }

void BadgesPopupView::menuCallFBShare(engine::Ref*) {
    // Without a Facebook login this only opens the connect popup; the share is not resumed
    // afterwards and has to be chosen again.
    if (GlobalSettingManager::getInstance()->GetLoginType() != LOGIN_FACEBOOK) {
        ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
        return;
    }
    char path[96];
    // The fixed text takes 49 characters and a 32-bit int at most 11, so the path fits the 96
    // bytes with its ending zero.
    std::snprintf(path, sizeof path, "/plumevale/FB/Badges/fetchbadge.php?badge=bg_%d.jpg", badgeId);
    LoginManager::GetInstance()->ShareLink(std::string(LEXAVINE_WEB_HOST) + path);
}
