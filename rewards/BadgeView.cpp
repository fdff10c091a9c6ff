/*
 * Draws the badges as a scrolling column of rows and animates what changed since they were last
 * drawn. init lays out the fixed parts and measures the insets that LoadDataInUI needs to place
 * the list; the list is built once, and later loads only animate it. shownBadgeId and
 * shownBadgeDays say what the rows display, and RedoCurrentSublevelAnimations compares them with
 * the database to choose between progress, reveal or plain rings. The timed steps take no
 * arguments and read their badge from animatedBadge. Rows, buttons and picture names are looked up
 * by badge id.
 */
#include "rewards/BadgeView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenu.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomSlider.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "play/LevelManager.h"
#include "rewards/BadgeController.h"
#include "rewards/BadgeModel.h"
#include "services/AdManager.h"
#include "services/FirebaseEventsManager.h"

namespace {

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color4B kRedText(255, 0, 0, 255);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhiteTint(255, 255, 255);


// Gives null when the font label cannot be made, so callers test the result before placing it.
engine::Label* makeLabel(const std::string& text, float size, const engine::Color4B& colour, bool bold,
                         bool outline) {
    engine::Label* label = engine::Label::createWithTTF(text, FontManager::getGridFontName(), size);
    if (!label) return nullptr;
    label->setTextColor(colour);
    if (bold) label->enableBold();
    if (outline) label->enableOutline(kBlack, 2);
    return label;
}

std::string daysText(int days, int unlockDays) {
    // Two 32-bit numbers of at most 11 characters, the slash and the end mark need 24 bytes, so 32
    // are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", days, unlockDays);
    return text;
}

// Reads back the id that AddLevelItem and AddSublevelItems store in the user data. The pointer is
// a plain number there and must not be dereferenced. A sender that is no node gives 0, which
// stands for no badge.
int idOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())) : 0;
}

// An invisible menu item of the given width: spaces the top bar.
engine::MenuItemSprite* spacer(float width, float height) {
    engine::Sprite* picture = engine::Sprite::create();
    if (!picture) return nullptr;
    picture->setTextureRect(engine::Rect(0, 0, width, height));
    picture->setOpacity(0);
    return engine::MenuItemSprite::create(picture, picture, [](engine::Ref*) {});
}

}  // namespace

BadgeView::BadgeView() {
    // The model reads its rows in its constructor, so they are there before init runs.
    model = new BadgeModel();
    controller = new BadgeController(this, model);
}

BadgeView::~BadgeView() {
    // The controller holds a pointer to the model, so it goes first.
    delete controller;
    delete model;
}

bool BadgeView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const bool ssd = settings->IsSSDRes(), sd = settings->IsSDRes(), mid = settings->IsMidRes();
    // The insets push the top bar, the title and the list down on the two small screen classes.
    // They are kept as members because LoadDataInUI places the list later.
    insetTop = ssd ? 0.05f * H : (sd ? 0.01f * H : 0.0f);
    insetExtra = sd ? 0.04f * H : 0.0f;
    spacerScale = (ssd || sd) ? 0.9f : 1.0f;
    const float a = insetTop, b = insetExtra;

    // Where the logo's drawing ends: about 0.3 of its height below its centre (the rest is clear).
    float logoBottom = H;
    if (engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo_Small.png")) {
        const float L = logo->getContentSize().height;
        // On a screen of none of the three classes, with H = 1000 and a logo 200 high, y is 944
        // and the drawing ends at 884. The title is placed against that value further down.
        const float y = mid ? H - L / 3 : ((sd || ssd) ? H - L / 3 - 1.5f * a - 0.5f * b : H - 0.28f * L);
        logo->setPosition(engine::Vec2(W / 2, y));
        addChild(logo);
        logoBottom = y - 0.3f * L;
    }

    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("Back.png");
    engine::Sprite* gear = engine::Sprite::createWithSpriteFrameName("Settings.png");
    if (!back || !gear) return false;
    backHeight = back->getContentSize().height;
    const float B = backHeight;
    auto* backItem = CustomMenuItemSprite::create(back, back, back, [this](engine::Ref* s) { menuCallbackOnBack(s); },
                                                  true);
    auto* settingsItem = CustomMenuItemSprite::create(
        gear, gear, gear, [this](engine::Ref* s) { menuCallbackSettings(s); }, true);
    // The wide spacer pushes the two buttons to opposite sides. With W = 640 and B = 60 it is 640
    // - 150 = 490 wide, or 441 on the small classes, where spacerScale is 0.9.
    engine::Menu* bar =
        engine::Menu::create(spacer(0, B), backItem, spacer((W - 2.5f * B) * spacerScale, B), settingsItem);
    bar->alignItemsHorizontallyWithPadding(5);
    bar->setPosition(engine::Vec2(W / 2, H - 0.8f * B - a));
    addChild(bar, 2);
    backButton = backItem;
    settingsButton = settingsItem;

    // The coin counter, display only.
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("RoundButtonNoBorder.png")) {
        const engine::Size p = plate->getContentSize();
        const float mX = (ssd || sd) ? 0.08f * W : 0.0f;
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("Coin.png");
        // The coin sits on the plate's right edge: half of it lies beyond the plate, inside the window.
        const float coinHalf = coin ? 0.5f * coin->getContentSize().width : 0.0f;
        // With W = 640, a plate 120 wide, half a coin of 20 and no side margin, the centre is at
        // 540.8. The plate then ends at 600.8 and the coin at 620.8, which leaves 0.03 of the
        // width free.
        plate->setPosition(
            engine::Vec2(W - 0.5f * mX - 0.03f * W - 0.5f * p.width - coinHalf, 0.03f * H + 0.5f * p.height + b));
        addChild(plate, 2);
        coinPlate = plate;
        // Stands at 0 until LoadDataInUI writes the stored number of coins.
        coinLabel = makeLabel("0", 0.6f * p.height, kWhite, false, false);
        if (coinLabel) {
            coinLabel->setPosition(engine::Vec2(0.4f * p.width, 0.5f * p.height));
            plate->addChild(coinLabel);
        }
        if (coin) {
            coin->setPosition(engine::Vec2(p.width, 0.5f * p.height));
            plate->addChild(coin);
        }
    }

    titleLabel = makeLabel("Badges", B, kWhite, true, true);
    if (titleLabel) {
        // Under the logo's drawing where the nominal height would put it over the logo (the tall class).
        const float half = titleLabel->getContentSize().height / 2;
        // With H = 1000, B = 60 and no insets the nominal height is 880. A logo ending at 884 and
        // a title 72 high allow only 848, so the lower value wins.
        titleLabel->setPosition(engine::Vec2(W / 2, std::min(H - 2 * B - a - b, logoBottom - half)));
        addChild(titleLabel, 2);
    }

    setVisible(false);
    // addPicture uses these scales, so they have to be set before the rows are built.
    settings->GetBadgeViewScaleRes(pictureScaleX, pictureScaleY);
    return true;
}

engine::Node* BadgeView::getRow(int id) const {
    // Uses find because the index operator would insert a null row for an unknown id, and
    // ScrollToGivenLevel walks through the map without a null test.
    auto found = rows.find(id);
    return found == rows.end() ? nullptr : found->second;
}

engine::Node* BadgeView::getButton(int id) const {
    auto found = buttons.find(id);
    return found == buttons.end() ? nullptr : found->second;
}

int BadgeView::percentOf(int days, int unlockDays) {
    // Guards the division; a badge without a day count shows an empty bar.
    if (unlockDays <= 0) return 0;
    // The cast drops the fraction: 3 of 7 days gives 42.
    return static_cast<int>(static_cast<float>(days) / static_cast<float>(unlockDays) * 100.0f);
}

float BadgeView::scrollPercentOf(int id) const {
    if (badgeCount <= 0) return 0;
    const float n = static_cast<float>(badgeCount);
    const float k = GlobalSettingManager::getInstance()->IsSSDRes() ? 0.01f : 0.0f;
    // Spreads the rows over the scroll range. With ten badges, id 1 gives 1, id 5 gives 45 and id
    // 10 gives 100. On the smallest class k adds a little for each id, so id 5 gives 45.5.
    return 100.0f * (static_cast<float>(id - 1) + static_cast<float>(id) / n + k * static_cast<float>(id)) / n;
}

void BadgeView::ScrollToGivenLevel(int id) {
    if (!list) return;
    list->jumpToPercentVertical(scrollPercentOf(id));
    // A row that the jump leaves cut at the list's top (under the title) is brought down whole: the list moves
    // by less than a row, never past its top.
    const float listTop = list->convertToWorldSpace(engine::Vec2(0, list->getContentSize().height)).y;
    for (const auto& entry : rows) {
        engine::Node* row = entry.second;
        const float bottom = row->convertToWorldSpace(engine::Vec2(0, 0)).y;
        const float top = row->convertToWorldSpace(engine::Vec2(0, row->getContentSize().height)).y;
        // Passes over rows wholly below or wholly above the edge. The rows do not overlap, so at
        // most one is cut and the loop can end after it.
        if (top <= listTop || bottom >= listTop) continue;
        const engine::Vec2 at = list->getInnerContainerPosition();
        // The container's y when the content's top meets the list's top. For a list 1000 high and
        // content of 3000 it is -2000. A container at -1200 with a row sticking out by 30 moves to
        // -1230, and max stops it at -2000.
        const float highest = list->getContentSize().height - list->getInnerContainerSize().height;
        list->setInnerContainerPosition(engine::Vec2(at.x, std::max(highest, at.y - (top - listTop))));
        break;
    }
}

void BadgeView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    int particleSet = 1;
    if (_background) {
        if (engine::Texture2D* texture =
                engine::TextureCache::getInstance()->addImage(model->getCurrentSublevelBGImage(particleSet)))
            _background->setTexture(texture);
    }
    const std::vector<_BadgeData>& badges = model->getBadgeData();
    if (!badges.empty()) {
        // An existing list means the rows were built on an earlier load. They stay as they are,
        // and only the difference to the database is played.
        if (list) {
            RedoCurrentSublevelAnimations();
        } else {
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            const float W = window.width, H = window.height;
            engine::Vector<engine::MenuItem*> items;
            // Besides filling items, this loop fills the rows, buttons and pictures maps and sets
            // shownBadgeId and shownBadgeDays, which the animation check below depends on.
            for (const _BadgeData& badge : badges)
                AddLevelItem(badge.Id, badge.Name, badge.Image, badge.UnlockDays, badge.CurrentDays, badge.Started,
                             badge.Unlocked, items);
            // Must be set before the first scroll, as scrollPercentOf divides by it and gives 0
            // without it.
            badgeCount = static_cast<int>(badges.size());
            list = engine::ui::ScrollView::create();
            if (list) {
                list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
                list->setBounceEnabled(true);
                list->setContentSize(window);
                // Anchored at the top centre, so the position is the list's upper edge, three
                // button heights and the insets below the top of the window.
                list->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
                list->setPosition(engine::Vec2(W / 2, H - 3 * backHeight - 2 * insetTop));
                float r = 0;
                if (engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("GameBoard.png"))
                    r = probe->getContentSize().height;
                // Room for the rows with 3% spare each, plus one more row height. Ten rows of 200
                // give 200 + 2060 = 2260.
                const float inner = r + static_cast<float>(badgeCount) * 1.03f * r;
                list->setInnerContainerSize(engine::Size(W, inner));
                CustomMenu* column = CustomMenu::createWithArraySpecial(items);
                if (column) {
                    const float padding = 10;
                    column->alignItemsVerticallyWithPadding(padding);
                    const float total = static_cast<float>(badgeCount) * r + padding * (badgeCount - 1);
                    // The column is placed by its centre, with half a row free above it. Ten rows
                    // of 200 with gaps of 10 make 2090, so the centre is at 2260 - 100 - 1045 =
                    // 1115 and the column runs from 2160 down to 70.
                    column->setPosition(engine::Vec2(W / 2, inner - 0.5f * r - total / 2));
                    list->addChild(column);
                }
                addChild(list, 1);
            }
            RedoCurrentSublevelAnimations();
        }
    }
    _UserDetails details;
    if (LocalDBManager::getInstance()->getUserDetails(details) && coinLabel)
        coinLabel->setString(std::to_string(details.Coins));
    // Comes after the animations were scheduled. In a reveal shownBadgeId is still the old badge
    // here, since the first timed step is what changes it.
    if (shownBadgeId > 0) ScrollToGivenLevel(shownBadgeId);
    AudioManager::getInstance()->PlayMainTheme();
}

void BadgeView::UnLoadUITasks() {
    // Stops the particles but keeps the nodes, so that RedoCurrentSublevelAnimations can start the
    // rings again.
    if (rings) rings->stopSystem();
    if (starBurst) starBurst->stopSystem();
}

void BadgeView::addMedal(engine::Node* row) {
    // The tag test makes repeated calls harmless: a row can be settled on loading and be stamped
    // by a reveal, yet carries one medal.
    if (!row || row->getChildByTag(kTagMedal)) return;
    engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName("Medal.png");
    if (!medal) return;
    const float w = medal->getContentSize().width;
    medal->setPosition(engine::Vec2(row->getContentSize().width - w, w));
    row->addChild(medal, 3, kTagMedal);
}

void BadgeView::addPicture(engine::Node* button, const std::string& image) {
    if (!button || image.empty()) return;
    engine::Sprite* picture = engine::Sprite::create(image);
    if (!picture) return;
    const engine::Size size = button->getContentSize();
    picture->setScale(pictureScaleX, pictureScaleY);
    engine::DrawNode* circle = engine::DrawNode::create();
    if (!circle) return;
    // The circle is the stencil that cuts the picture round. Circle and picture are both centred
    // on the clipping node's origin, so placing that node in the middle of the button aligns them.
    circle->drawSolidCircle(engine::Vec2(0, 0), size.width / 2, 0, 32, engine::Color4F(1, 1, 1, 1));
    engine::ClippingNode* clip = engine::ClippingNode::create(circle);
    if (!clip) return;
    clip->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    clip->addChild(picture);
    // The old picture is removed only now, when its replacement is ready; a failed load above
    // leaves it in place.
    button->removeChildByTag(kTagPicture);
    button->addChild(clip, 4, kTagPicture);
}

void BadgeView::addProgress(engine::Node* row, engine::Node* button, int currentDays, int unlockDays) {
    if (!row || !button) return;
    const engine::Size rowSize = row->getContentSize();
    const float buttonH = button->getContentSize().height;
    // Removing the old bar and text first lets the method run again on the same row without
    // stacking them. The tags are also how the timed steps find both later.
    row->removeChildByTag(kTagBar);
    row->removeChildByTag(kTagDays);
    CustomSlider* bar = CustomSlider::createProgressBar("BadgeCompleteOuter.png", "BadgeCompleteInner.png");
    float barH = 0;
    if (bar) {
        barH = bar->getContentSize().height;
        bar->setPercent(percentOf(currentDays, unlockDays));
        // For a button 200 high and a bar of 20 the bar's centre is at 60. The text sits higher by
        // its own height. Without a bar, barH stays 0 and the text is still drawn.
        bar->setPosition(engine::Vec2(rowSize.width / 2, buttonH / 4 + barH / 2));
        row->addChild(bar, 2, kTagBar);
    }
    if (engine::Label* days = makeLabel(daysText(currentDays, unlockDays), 0.15f * buttonH, kWhite, true, true)) {
        days->setPosition(
            engine::Vec2(0.8f * rowSize.width, buttonH / 4 + barH / 2 + days->getContentSize().height));
        row->addChild(days, 2, kTagDays);
    }
}

void BadgeView::moveRings(engine::Node* button) {
    // There is one ring system for the whole view, so it is taken off the old button before a new
    // one is made. The pointer is cleared because the parent's reference is given up here; a null
    // button just removes the rings.
    if (rings) {
        rings->stopSystem();
        rings->removeFromParent();
        rings = nullptr;
    }
    if (!button) return;
    rings = engine::ParticleSystemQuad::create("particles/LargeRings1.plist");
    if (!rings) return;
    const engine::Size size = button->getContentSize();
    rings->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->addChild(rings, 5);
    rings->resetSystem();
}

void BadgeView::AddLevelItem(int id, const std::string& name, const std::string& image, int unlockDays,
                             int currentDays, int started, int unlocked, engine::Vector<engine::MenuItem*>& items) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("GameBoard.png");
    if (!picture) return;
    picture->setColor(engine::Color3B(0, 0, 0));
    picture->setOpacity(125);
    auto* row = engine::MenuItemSprite::create(picture, picture, [this](engine::Ref* s) { menuCallbackBlank(s); });
    if (!row) return;
    row->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    // Entered only once the row exists, so an id whose row could not be made gives null from
    // getRow.
    rows[id] = row;
    items.pushBack(row);
    if (unlocked == 1) addMedal(row);
    // A started badge that is not yet unlocked is the one in progress. When several rows qualify,
    // the last one read wins.
    if (started == 1 && unlocked != 1) shownBadgeId = id;
    AddSublevelItems(id, row, name, image, started, unlocked, unlockDays, currentDays);
}

void BadgeView::AddSublevelItems(int id, engine::MenuItemSprite* row, const std::string&, const std::string& image,
                                 int started, int unlocked, int unlockDays, int currentDays) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("BadgeItem.png");
    if (!frame || !row) return;
    auto* button = CustomMenuItemSprite::create(frame, frame, frame,
                                                [this](engine::Ref* s) { menuCallbackOnSelectSubLevel(s); }, true);
    if (!button) return;
    button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    // The button gets a menu of its own inside the row, because the row is itself an item of the
    // column's menu.
    engine::Vector<engine::MenuItem*> one;
    one.pushBack(button);
    CustomMenu* menu = CustomMenu::createWithArraySpecial(one);
    if (!menu) return;
    const engine::Size rowSize = row->getContentSize();
    const engine::Size size = button->getContentSize();
    // Raised by a quarter of the button's height above the row's middle, towards the top and away
    // from the progress bar near the bottom.
    menu->setPosition(engine::Vec2(rowSize.width / 2, rowSize.height / 2 + size.height / 4));
    row->addChild(menu, 1);
    buttons[id] = button;
    // Kept for locked badges and those in progress too: SetBadgeAsComplete needs the name when the
    // badge is won later.
    pictures[id] = image;

    // Three states: not started is red with a lock, unlocked shows its picture, and the rest is in
    // progress with question marks, a bar and the rings.
    if (started == 0) {
        button->setColor(kRed);
        if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("BadgeLock.png")) {
            lock->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            button->addChild(lock, 2, kTagLock);
        }
    } else if (unlocked == 1) {
        addPicture(button, image);
    } else {
        button->setColor(kWhiteTint);
        if (engine::Label* unknown = makeLabel("???", 0.15f * size.height, kRedText, true, false)) {
            unknown->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            button->addChild(unknown, 2, kTagName);
        }
        addProgress(row, button, currentDays, unlockDays);
        moveRings(button);
        shownBadgeId = id;
        // Remembers the days as drawn, so that a higher count in the database is recognised as
        // progress.
        shownBadgeDays = currentDays;
    }
}

void BadgeView::RedoCurrentSublevelAnimations() {
    LocalDBManager* store = LocalDBManager::getInstance();
    _UserDetails details;
    _BadgeData current;
    // Read from the database and not from the model, whose rows may date from construction. The
    // gap between the two is what gets animated.
    if (store->getUserDetails(details)) store->getBadgeData(details.CurrentBadge, current);
    const int currentId = details.CurrentBadge;
    // The order of the cases matters. With badge 3 drawn at 4 days, a stored badge 3 at 5 days
    // plays progress, a stored badge 4 plays the reveal of badge 3, and equal values just restart
    // the rings. kLastBadge has no progress to play and goes on after a second.
    if (shownBadgeId == currentId && currentId == kLastBadge) {
        runSteps({{1.0f, &BadgeView::onMovetoGameScreen}});
    } else if (shownBadgeId == currentId && shownBadgeDays < current.CurrentDays) {
        IncrementBagdeProgress(current);
    } else if (shownBadgeId < currentId) {
        for (const _BadgeData& badge : model->getBadgeData()) {
            // Relies on the rows coming in ascending id order.
            if (badge.Id >= currentId) break;
            // Badges up to currentId - 2 are settled at once, without animation. With currentId =
            // 5 these are 1 to 3, while 4 is left for the reveal.
            if (badge.Id > currentId - 2) continue;
            engine::Node* row = getRow(badge.Id);
            if (row) {
                row->removeChildByTag(kTagBar);
                row->removeChildByTag(kTagDays);
                addMedal(row);
            }
            if (engine::Node* button = getButton(badge.Id)) ResetCompletedItemData(button, kRed, badge.Name);
        }
        IncrementBagdeProgressAndRevealBadge(current);
    } else if (rings) {
        rings->resetSystem();
    }
}

void BadgeView::ResetCompletedItemData(engine::Node* button, const engine::Color3B& colour, const std::string& text) {
    if (!button) return;
    button->removeChildByTag(kTagLock);
    button->setColor(colour);
    // The label may be the question marks of a badge in progress, which is then rewritten. A
    // button that was locked has none, the cast gives null and a new label is made below.
    if (auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(kTagName))) {
        label->setString(text);
        label->setTextColor(kWhite);
        return;
    }
    const engine::Size size = button->getContentSize();
    if (engine::Label* label = makeLabel(text, 0.15f * size.height, kWhite, false, false)) {
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        button->addChild(label, 2, kTagName);
    }
}

// Chains the steps into one sequence in which each delay counts from the step before it. Delays of
// 1.5 and 1.0 therefore call their methods after 1.5 and 2.5 seconds.
void BadgeView::runSteps(std::initializer_list<std::pair<float, void (BadgeView::*)()>> steps) {
    engine::Vector<engine::FiniteTimeAction*> actions;
    for (const auto& step : steps) {
        actions.pushBack(engine::DelayTime::create(step.first));
        // Copied out of the list, because the list is gone by the time the action runs.
        auto member = step.second;
        actions.pushBack(engine::CallFunc::create([this, member] { (this->*member)(); }));
    }
    runAction(engine::Sequence::create(actions));
}

void BadgeView::IncrementBagdeProgress(const _BadgeData& badge) {
    // A copy, since the caller's record is a local that ends long before the steps run.
    animatedBadge = badge;
    if (badge.Id > 0) ScrollToGivenLevel(badge.Id);
    if (badge.Id == kLastBadge) {
        runSteps({{1.0f, &BadgeView::onMovetoGameScreen}});
        return;
    }
    // The steps draw on the row, so nothing is scheduled without one.
    if (!getRow(badge.Id)) return;
    runSteps({{1.5f, &BadgeView::onIncrementBadgeProgress}, {1.0f, &BadgeView::onShowAdAndMovetoGameScreen}});
}

void BadgeView::onIncrementBadgeProgress() {
    const _BadgeData& badge = animatedBadge;
    engine::Node* row = getRow(badge.Id);
    if (!row) return;
    if (auto* bar = dynamic_cast<CustomSlider*>(row->getChildByTag(kTagBar)))
        bar->setPercent(percentOf(badge.CurrentDays, badge.UnlockDays));
    AudioManager::getInstance()->PlayIncrementProgress();
    if (auto* days = dynamic_cast<engine::Label*>(row->getChildByTag(kTagDays)))
        days->setString(daysText(badge.CurrentDays, badge.UnlockDays));
    // Updated only once the new count is drawn. The next load then finds no difference and does
    // not play the step again.
    shownBadgeId = badge.Id;
    shownBadgeDays = badge.CurrentDays;
    FirebaseEventsManager::LogEventOneParam("event_badge_progress", "BadgeId", badge.Id);
}

void BadgeView::onShowAdAndMovetoGameScreen() {
    AdManager* ads = AdManager::getInstance();
    if (ads->IsAdInterAvailable()) {
        ads->PlayAd(AD_TYPE_INTERSTITIAL, false);
        // With an ad the move to the game comes a second after the call; without one it follows at
        // once.
        runSteps({{1.0f, &BadgeView::onMovetoGameScreen}});
        return;
    }
    onMovetoGameScreen();
}

// At the end of the content there is no puzzle to start: the level map opens, as Play does.
void BadgeView::onMovetoGameScreen() { LevelManager::getInstance()->StartCurrentPuzzle(); }

void BadgeView::IncrementBagdeProgressAndRevealBadge(const _BadgeData& badge) {
    animatedBadge = badge;
    // The badge that was won is the one before this id, and badge 1 has none before it.
    if (badge.Id <= 1) return;
    ScrollToGivenLevel(badge.Id - 1);
    // Counted from the start, the steps run at 1.5, 2, 2.5, 3.5 and 4.5 seconds. Their order is
    // fixed: the firework needs the medal from the stamping, and the popup comes after the won
    // picture is in place.
    runSteps({{1.5f, &BadgeView::onIncrementBadgeProgressAndRevealBadge},
              {0.5f, &BadgeView::onStartLevelStamping},
              {0.5f, &BadgeView::onPlayLevelStampFirework},
              {1.0f, &BadgeView::onResetBadgeAndShowWonBadge},
              {1.0f, &BadgeView::onShowNewBadge}});
}

void BadgeView::onIncrementBadgeProgressAndRevealBadge() {
    engine::Node* row = getRow(animatedBadge.Id - 1);
    if (!row) return;
    // The won badge's bar is filled up directly, because animatedBadge already holds the days of
    // the next badge.
    if (auto* bar = dynamic_cast<CustomSlider*>(row->getChildByTag(kTagBar))) bar->setPercent(100);
    AudioManager::getInstance()->PlayIncrementProgress();
    row->removeChildByTag(kTagDays);
    // From here the new badge counts as shown, so a load during the remaining steps does not start
    // the reveal again.
    shownBadgeId = animatedBadge.Id;
    shownBadgeDays = animatedBadge.CurrentDays;
}

void BadgeView::onStartLevelStamping() {
    engine::Node* row = getRow(animatedBadge.Id - 1);
    if (!row) return;
    // Removed half a second after it was filled, so the full bar is seen before the medal takes
    // over.
    row->removeChildByTag(kTagBar);
    addMedal(row);
    AudioManager::getInstance()->PlayLevelStamped();
}

void BadgeView::onPlayLevelStampFirework() {
    engine::Node* row = getRow(animatedBadge.Id - 1);
    engine::Node* medal = row ? row->getChildByTag(kTagMedal) : nullptr;
    // The burst hangs on the medal, so without one both the effect and its sound are left out.
    if (!medal) return;
    if (starBurst) {
        starBurst->stopSystem();
        starBurst->removeFromParent();
        starBurst = nullptr;
    }
    starBurst = engine::ParticleSystemQuad::create("particles/StarBurst2.plist");
    if (starBurst) {
        const engine::Size size = medal->getContentSize();
        starBurst->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        medal->addChild(starBurst);
        starBurst->resetSystem();
    }
    AudioManager::getInstance()->PlayLevelCompleteFirework();
}

void BadgeView::onResetBadgeAndShowWonBadge() {
    // The won picture lies at a higher z order than the question marks and covers them. Starting
    // the next badge then moves the rings over to it.
    SetBadgeAsComplete(animatedBadge.Id - 1);
    SetBadgeAsStarted(animatedBadge.Id);
}

void BadgeView::SetBadgeAsComplete(int id) {
    auto found = pictures.find(id);
    // An id without a stored name passes an empty string, for which addPicture does nothing.
    addPicture(getButton(id), found == pictures.end() ? std::string() : found->second);
}

void BadgeView::SetBadgeAsStarted(int id) {
    engine::Node* button = getButton(id);
    if (!button) return;
    button->setColor(kWhiteTint);
    button->removeChildByTag(kTagLock);
    // A button that already carries a label keeps it, so question marks are not stacked.
    if (!button->getChildByTag(kTagName)) {
        const engine::Size size = button->getContentSize();
        if (engine::Label* unknown = makeLabel("???", 0.15f * size.height, kRedText, true, false)) {
            unknown->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            button->addChild(unknown, 2, kTagName);
        }
    }
    // The days come from animatedBadge, so the id passed in has to be that badge's own.
    addProgress(getRow(id), button, animatedBadge.CurrentDays, animatedBadge.UnlockDays);
    moveRings(button);
}

void BadgeView::onShowNewBadge() {
    // animatedBadge is the badge just started; the one to announce has the id before it.
    const int won = animatedBadge.Id - 1;
    controller->triggerBadgePopupView(won, true);
    FirebaseEventsManager::LogEventOneParam("event_badge_reveal", "BadgeId", won);
}

void BadgeView::menuCallbackOnBack(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LAUNCH); }

void BadgeView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

void BadgeView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL); }

void BadgeView::menuCallbackOnSelectSubLevel(engine::Ref* sender) {
    const int id = idOf(sender);
    if (id == kLastBadge) return;
    _UserDetails details;
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    // With current badge 4, ids 1 to 3 are won and open the popup, while 4 and above get the
    // toast. The test uses the stored number, not shownBadgeId, so it holds while a reveal is
    // still playing.
    if (id > 0 && id < details.CurrentBadge) {
        controller->triggerBadgePopupView(id, false);
        return;
    }
    GlobalSettingManager::getInstance()->ShowToastMessage(
        "Badges", LanguageManager::getInstance()->getLangString("badges_incomplete"));
}
