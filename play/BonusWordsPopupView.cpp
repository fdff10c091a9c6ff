/*
 * Builds a frame with a heading, a one-line explanation and a vertical list once in init, then
 * refills the list from the current game's bonus words each time LoadDataInUI runs. Rows are
 * clones of one model, and the text child named kRowTextName is the link between the parts:
 * filling writes the word into it and a tap reads the word back from it. The end of a tap is
 * passed on as an EventShowBookForBonusWord.
 */
#include "play/BonusWordsPopupView.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

BonusWordsPopupView::BonusWordsPopupView() { setPopupType(POPUP_BONUS_WORDS); }

bool BonusWordsPopupView::init() {
    _frameStyle = 2;
    // _frame and _frameSize are used from here on, so nothing below may run before the base init
    // has succeeded.
    if (!BasePopupView::init()) return false;
    const float W = _frameSize.width, H = _frameSize.height;
    const std::string font = FontManager::getGridFontName();

    title = engine::ui::Text::create("Bonus Words", font, H * 0.12f);
    if (!title) return false;
    title->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    title->setTextColor(kWhite);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float titleHeight = title->getContentSize().height;
    // Centre line of the heading, from which everything below is placed. With H 500 and a heading
    // 60 high, t is 452 and the heading spans 422 to 482.
    const float t = H - 0.8f * titleHeight;
    title->setPosition(engine::Vec2(W * 0.5f, t));
    _frame->addChild(title);

    explanation = engine::Label::createWithTTF(LanguageManager::getInstance()->getLangString("bonus_words_exp"), font,
                                               H * 0.07f);
    if (!explanation) return false;
    explanation->setTextColor(kWhite);
    explanation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // At its size the sentence is wider than the frame: it shrinks to one line inside it.
    const engine::Size natural = explanation->getContentSize();
    // With W 600 the limit is 540, so a sentence 720 wide is scaled by 0.75; a shorter one keeps
    // its size.
    if (natural.width > W * 0.9f) explanation->setScale(W * 0.9f / natural.width);
    const float explanationHeight = natural.height;
    explanation->setPosition(engine::Vec2(W * 0.5f, t - 1.6f * explanationHeight));
    _frame->addChild(explanation);

    float rowHeight = 0;
    // Only measures one line in the row font, so that the list shows six rows at once.
    if (engine::Label* probe = engine::Label::createWithTTF("Test", font, H * 0.09f))
        rowHeight = probe->getContentSize().height;

    wordList = engine::ui::ListView::create();
    if (!wordList) return false;
    wordList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    wordList->setContentSize(engine::Size(W * 0.9f, 6 * rowHeight));
    // Anchored at its top left corner, so the list hangs down from the position set next.
    wordList->setAnchorPoint(engine::Vec2(0, 1));
    wordList->setPosition(engine::Vec2(W * 0.05f, t - titleHeight - explanationHeight));
    wordList->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
        selectedItemEvent(sender, type);
    });
    _frame->addChild(wordList);

    // Every row is a clone of this one: a touchable row as large as its word.
    engine::ui::Text* text = engine::ui::Text::create("HelloHello", font, H * 0.09f);
    rowModel = engine::ui::Layout::create();
    if (!text || !rowModel) return false;
    text->setName(kRowTextName);
    // Narrower than the list, which centres the rows: the words keep a margin from the frame's rim.
    text->setTextAreaSize(engine::Size(W * 0.84f, 0));
    text->setTextColor(kWhite);
    rowModel->setTouchEnabled(true);
    rowModel->setContentSize(text->getContentSize());
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    text->setPosition(engine::Vec2(rowModel->getContentSize().width / 2, rowModel->getContentSize().height / 2));
    rowModel->addChild(text);
    // LoadDataInUI looks the text up by name in each clone, so the model needs its named child.
    wordList->setItemModel(rowModel);

    setVisible(false);
    return true;
}

void BonusWordsPopupView::LoadDataInUI() {
    BasePopupView::LoadDataInUI();
    if (!wordList) return;
    // Without this, each opening would append the words again below the old ones.
    wordList->removeAllItems();
    int tag = 0;
    for (const auto& entry : GlobalSettingManager::getInstance()->GetCurrGameBonusWordsData()) {
        wordList->pushBackDefaultItem();
        // The new row is fetched as the last item: with three items that is index 2.
        engine::ui::Widget* row = wordList->getItem(static_cast<long>(wordList->getItems().size()) - 1);
        if (!row) continue;
        row->setTag(tag++);
        if (auto* text = dynamic_cast<engine::ui::Text*>(row->getChildByName(kRowTextName))) text->setString(entry.first);
    }
    // The jump depends on the list's inner size, so the new rows are laid out first.
    wordList->forceDoLayout();
    wordList->jumpToTop();
}

void BonusWordsPopupView::selectedItemEvent(engine::Ref*, engine::ui::ListView::EventType eventType) {
    // Other events, such as the start of the touch, are ignored, so one tap fires one event.
    if (eventType != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END || !wordList) return;
    engine::ui::Widget* row = wordList->getItem(wordList->getCurSelectedIndex());
    auto* text = row ? dynamic_cast<engine::ui::Text*>(row->getChildByName(kRowTextName)) : nullptr;
    if (!text) return;
    EventShowBookForBonusWord event(text->getString());
    EventManager::FireEvent(event);
}
