/*
 * Builds the hearts popup and keeps its countdown in step with the period start held by
 * FreeHeartManager. init() lays out the frame and books a delayed first check; LoadDataInUI()
 * makes the same check when the popup's data is loaded. Both pass through showOrGrant(), which
 * pays for a period that is already over, and then start the one-second ticker. _shownStart is a
 * copy of the manager's start, with 0 for a stopped timer, so it has to be read again after each
 * grant. _ticking keeps the two entry points from scheduling the ticker twice.
 */
#include "minigames/BuyHeartsPopupView.h"

#include <cstdio>

#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/base/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "minigames/FreeHeartManager.h"

namespace {
// Three hours. FreeHeartManager's catch-up counts the same period in whole hours (3, 6, 9), so the
// two must change together.
constexpr int64_t kPeriodSeconds = 10800;
// Must look like FormatRemaining(0), which stopTicker() shows.
const char* const kStopped = "00:00:00";
}  // namespace

BuyHeartsPopupView::BuyHeartsPopupView() { setPopupType(POPUP_BUY_HEARTS); }

// Negative times count as zero, and hours do not wrap into days: 3725 gives "01:02:05", 90000
// gives "25:00:00".
std::string BuyHeartsPopupView::FormatRemaining(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    int64_t hours = seconds / 3600;
    int64_t minutes = (seconds - hours * 3600) / 60;
    char text[80];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds % 60));
    return text;
}

// A missing label makes init() fail, but a missing picture does not: its height then counts as 0
// and the texts are laid out without it.
bool BuyHeartsPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const bool large = settings->IsMidRes() || settings->IsSSDRes();
    const engine::Size frame = _frameSize;
    const float headingSize = (large ? 0.11f : 0.10f) * frame.width;
    const float textSize = (large ? 0.08f : 0.07f) * frame.width;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();
    // A label that could not be made comes back as null and is caught by the one check after the
    // three calls.
    auto makeLabel = [&](const std::string& text, float size) {
        engine::Label* label = engine::Label::createWithTTF(text, font, size);
        if (label) {
            label->setTextColor(engine::Color4B(255, 255, 255, 255));
            _frame->addChild(label, 1);
        }
        return label;
    };
    _heading = makeLabel(texts->getLangString("heart_heading"), headingSize);
    _caption = makeLabel(texts->getLangString("next_heart"), textSize);
    _countdown = makeLabel(kStopped, textSize);
    if (!_heading || !_caption || !_countdown) return false;

    // From the top: the heading, the picture at the frame's width, the caption and the countdown; the space
    // that is left is shared out evenly between them.
    float y = frame.height - 1.4f * headingSize;
    _heading->setPosition(engine::Vec2(frame.width / 2, y));
    float pictureHeight = 0;
    if (engine::Sprite* source = engine::Sprite::create("Hearts25.png")) {
        _picture = GetScaledSpriteFromSprite(source, engine::Size(frame.width, 0));
        if (_picture) {
            // The content size ignores scaling, and the helper may hand back the original sprite
            // with a scale set, so the scale is multiplied in.
            pictureHeight = _picture->getContentSize().height * _picture->getScaleY();
            _frame->addChild(_picture, 1);
        }
    }
    const float headingBottom = y - _heading->getContentSize().height / 2;
    const float captionHeight = _caption->getContentSize().height, countdownHeight = _countdown->getContentSize().height;
    const float free = headingBottom - pictureHeight - captionHeight - countdownHeight;
    // With 200 units free the gap is 50: 50 above the picture, 50 below it, 25 between caption and
    // countdown, and 75 left under the countdown. With no space left the gap is 0 and the items
    // touch.
    const float gap = free > 0 ? free / 4 : 0;
    y = headingBottom - gap;
    if (_picture) {
        _picture->setPosition(engine::Vec2(frame.width / 2, y - pictureHeight / 2));
        y -= pictureHeight + gap;
    }
    _caption->setPosition(engine::Vec2(frame.width / 2, y - captionHeight / 2));
    y -= captionHeight + gap / 2;
    _countdown->setPosition(engine::Vec2(frame.width / 2, y - countdownHeight / 2));

    // Runs once, after two seconds. If LoadDataInUI() has started the ticker by then, the _ticking
    // test there prevents a second one.
    scheduleOnce(engine::schedule_selector(&BuyHeartsPopupView::OnDecideToStartTicker), 2.0f);
    return true;
}

// Only the width of the size is used; the height follows the picture's proportions. A 200 by 100
// picture asked for at width 300 gets factor 1.5 and a 300 by 150 texture. The result may be the
// given sprite or a new one, so the caller must go on with the returned pointer.
engine::Sprite* BuyHeartsPopupView::GetScaledSpriteFromSprite(engine::Sprite* picture, const engine::Size& size) {
    const engine::Size own = picture->getContentSize();
    if (own.width <= 0) return picture;
    const float factor = size.width / own.width;
    if (factor == 1.0f) return picture;
    const int width = static_cast<int>(factor * own.width), height = static_cast<int>(factor * own.height);
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    // Without a usable texture size, the sprite itself is scaled instead.
    if (!target || width <= 0 || height <= 0) {
        picture->setScale(factor);
        return picture;
    }
    // With its lower left corner at the origin, the scaled picture covers the texture exactly; a
    // centred anchor would leave three quarters of it outside.
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(engine::Vec2(0, 0));
    picture->setScale(factor);
    // What is visited between begin and end is drawn into the texture. Clearing to zero alpha
    // keeps the picture's transparent parts transparent.
    target->beginWithClear(0, 0, 0, 0);
    picture->visit();
    target->end();
    engine::Sprite* scaled = engine::Sprite::createWithTexture(target->getSprite()->getTexture());
    if (!scaled) return picture;
    // The texture holds the picture mirrored vertically.
    scaled->setFlippedY(true);
    return scaled;
}

// Zero or negative once the period is over. It means something only while _shownStart is not 0: a
// start 3600 seconds ago leaves 7200.
int64_t BuyHeartsPopupView::remaining() const { return kPeriodSeconds - (engine::clock().nowSeconds() - _shownStart); }

void BuyHeartsPopupView::showRemaining(int64_t seconds) {
    if (_countdown) _countdown->setString(FormatRemaining(seconds));
}

// Callers test _ticking first.
void BuyHeartsPopupView::startTicker() {
    schedule(engine::schedule_selector(&BuyHeartsPopupView::onTimeTicker), 1.0f);
    _ticking = true;
}

// Also works with no ticker running; it then only resets the text.
void BuyHeartsPopupView::stopTicker() {
    if (_ticking) unschedule(engine::schedule_selector(&BuyHeartsPopupView::onTimeTicker));
    _ticking = false;
    showRemaining(0);
}

void BuyHeartsPopupView::OnDecideToStartTicker(float) {
    _shownStart = FreeHeartManager::getInstance()->getCurrentHeartTimer();
    if (_shownStart == 0) return;
    if (!showOrGrant()) {
        stopTicker();
        return;
    }
    if (!_ticking) startTicker();
}

// At most one heart is given however late the call comes, because the manager starts the new
// period from now. With one heart held and a start 10900 seconds ago, 100 seconds are overdue: a
// heart is granted and "03:00:00" is shown. On false the text is left as it was, so the caller has
// to reset it.
bool BuyHeartsPopupView::showOrGrant() {
    int64_t left = remaining();
    if (left <= 0) {
        FreeHeartManager* hearts = FreeHeartManager::getInstance();
        hearts->GrantHeartForTimerClocked();
        _shownStart = hearts->getCurrentHeartTimer();
        if (_shownStart == 0) return false;
        left = remaining();
    }
    showRemaining(left);
    return true;
}

// The time left is worked out from the clock on each tick, not counted down, so late or skipped
// ticks cause no drift.
void BuyHeartsPopupView::onTimeTicker(float) {
    int64_t left = remaining();
    if (left > 0) {
        showRemaining(left);
        return;
    }
    FreeHeartManager* hearts = FreeHeartManager::getInstance();
    hearts->GrantHeartForTimerClocked();
    _shownStart = hearts->getCurrentHeartTimer();
    // A new period shows with the next tick.
    if (_shownStart == 0) stopTicker();
}

void BuyHeartsPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    FreeHeartManager* hearts = FreeHeartManager::getInstance();
    _shownStart = hearts->getCurrentHeartTimer();
    // A ticker that is already running needs only the refreshed _shownStart; its next tick shows
    // the right time.
    if (_shownStart != 0 && !_ticking) {
        if (!showOrGrant()) {
            // The grant reached the cap: the countdown reads as stopped, like the other stop paths.
            showRemaining(0);
            return;
        }
        startTicker();
    } else if (_shownStart == 0 && _ticking) {
        stopTicker();
    }
}
