/*
 * Builds the scrolling level map and plays the steps that unlock a newly reached sublevel. The
 * first load with levels makes the tiles and their rows of sublevel buttons; later loads keep
 * those nodes and only bring them up to date with the current position. A new position that is not
 * yet started sets off a chain of timed actions in which one callback starts the next step, and
 * its last step asks the controller for the next puzzle. Until the chain clears _busy, the map's
 * buttons ignore taps.
 */
#include "screens/LevelView.h"

#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenu.h"
#include "core/CustomMenuItemSprite.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "play/LevelManager.h"
#include "screens/LevelController.h"
#include "screens/LevelModel.h"
#include "screens/ScreenWidgets.h"

namespace {

// Levels above this one get a picture tile without sublevels; this level itself carries two extra
// headings.
constexpr int kLastLevel = 65;
// A tap on this sublevel opens nothing, and reaching it in the last level ends the unlock chain
// without starting a puzzle.
constexpr int kLastSublevel = 316;
const char* const kFont = "fonts/arial.ttf";

engine::Color4B opaque(const engine::Color3B& colour) { return engine::Color4B(colour.r, colour.g, colour.b, 255); }

engine::Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// A burst that ends and removes nothing by itself: the map stops and replaces it.
engine::ParticleSystemQuad* burstAt(engine::Node* parent, const engine::Vec2& position) {
    engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::create("particles/PetalBurst.plist");
    if (!burst) return nullptr;
    burst->setPosition(position);
    // Depth 2 draws the burst above the name, lock and rings, which are added to a sublevel item
    // at depth 1.
    parent->addChild(burst, 2);
    burst->resetSystem();
    return burst;
}

}  // namespace

// The model is made first because the controller is handed a raw pointer to it.
LevelView::LevelView() : _model(std::make_unique<LevelModel>()) {
    _controller = std::make_unique<LevelController>(this, _model.get());
}

LevelView::~LevelView() {
    _sublevelPictures.clear();
    _tileItems.clear();
}

float LevelView::ringScale() const {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (settings->IsSDRes()) return 1.5f;
    if (settings->IsMidRes()) return 1.0f;
    return 2.0f;
}

bool LevelView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // On these two resolutions the margins push the logo, the buttons and later the list down, and
    // the width factor narrows the gap between the buttons.
    if (settings->IsSSDRes()) {
        _margin = 0.05f * window.height;
        _widthFactor = 0.9f;
    } else if (settings->IsSDRes()) {
        _margin = 0.01f * window.height;
        _extraMargin = 0.04f * window.height;
        _widthFactor = 0.9f;
    }

    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo_Small.png");
    CustomMenuItemSprite* back =
        screenwidgets::button("Back.png", [this](engine::Ref* s) { menuCallbackOnBack(s); });
    CustomMenuItemSprite* settingsButton =
        screenwidgets::button("Settings.png", [this](engine::Ref* s) { menuCallbackSettings(s); });
    // The layout below needs the sizes of these pictures, so a missing one ends init before this
    // method adds a child.
    if (!logo || !back || !settingsButton) return false;
    const float logoHeight = logo->getContentSize().height;
    // In a window 900 high, a logo 120 high is placed at 900 - 40 = 860, before the margins of the
    // small resolutions are taken off.
    float logoY = window.height - logoHeight / 3;
    if (settings->IsSSDRes() || settings->IsSDRes()) logoY -= 1.5f * _margin + 0.5f * _extraMargin;
    else if (settings->IsHDRes()) logoY = window.height - 0.28f * logoHeight;
    logo->setPosition(engine::Vec2(window.width / 2, logoY));
    addChild(logo);
    _logo = logo;

    const float backHeight = back->getContentSize().height;
    // A spacer holds the two buttons apart: in a window 1000 wide with a button 100 high and a
    // factor of 0.9 it is (1000 - 250) * 0.9 = 675 wide.
    _topMenu = engine::Menu::create(screenwidgets::spacer(0, backHeight), back,
                                    screenwidgets::spacer((window.width - 2.5f * backHeight) * _widthFactor, backHeight),
                                    settingsButton);
    _topMenu->alignItemsHorizontallyWithPadding(1);
    _topMenu->setPosition(engine::Vec2(window.width / 2, window.height - 0.8f * backHeight - _margin));
    addChild(_topMenu, 1);
    setVisible(false);
    return true;
}

// Null for a level without a tile. The lookup uses find because operator[] would add an empty
// entry for an unknown id.
engine::Sprite* LevelView::getTile(int levelId) const {
    auto found = _tiles.find(levelId);
    return found == _tiles.end() ? nullptr : found->second;
}

engine::Sprite* LevelView::getSublevelItem(int sublevelId) const {
    auto found = _sublevelItems.find(sublevelId);
    return found == _sublevelItems.end() ? nullptr : found->second;
}

// Scroll position for a level, from just above 0 for the first to exactly 100 for the last. With
// 10 levels, level 1 gives (1 + 0.1 - 1) / 10 * 100 = 1, level 5 gives 45 and level 10 gives 100.
// The check on the count avoids a division by zero before the list is built.
float LevelView::percentForLevel(int level) const {
    if (_levelCount <= 0) return 0;
    const float count = static_cast<float>(_levelCount);
    return (level + level / count - 1) / count * 100;
}

void LevelView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    int particleId = 1;
    SetBackgroundPicture(_model->getCurrentSublevelBGImage(particleId));
    // Cleared before RedoCurrentSublevelAnimations, which sets it again when the finish of a level
    // is to be played and the chain does the scrolling itself.
    _noAutoscroll = false;
    RemoveBackgroundParticles();
    LoadBackgroundParticles(1);

    std::vector<_LevelData>& levels = _model->getLevelData();
    if (!levels.empty()) {
        // The list is built once. On later loads the menu exists, so only the marks on its items
        // are renewed.
        if (!_levelMenu) {
            engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName("LevelMainTile.png");
            engine::Sprite* backMeasure = engine::Sprite::createWithSpriteFrameName("Back.png");
            // These two sprites serve only for their sizes. Without either, no list is made and
            // _levelMenu stays null, so the next load tries again.
            if (measure && backMeasure) {
                const float tileHeight = measure->getContentSize().height;
                _tileItems.clear();
                for (const _LevelData& level : levels) AddLevelItem(level, _tileItems);
                _levelCount = static_cast<int>(levels.size());
                const engine::Size window = engine::Director::getInstance()->getWinSize();
                _scroll = engine::ui::ScrollView::create();
                _scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
                _scroll->setBounceEnabled(true);
                _scroll->setContentSize(window);
                // Anchored at its top edge, so the position set below fixes where the list begins
                // under the buttons.
                _scroll->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
                // One spare tile plus 1.03 tiles per level: 10 tiles of height 100 give 100 + 1030
                // = 1130.
                const float innerHeight = tileHeight + _levelCount * 1.03f * tileHeight;
                _scroll->setInnerContainerSize(engine::Size(window.width, innerHeight));
                _levelMenu = CustomMenu::createWithArraySpecial(_tileItems);
                _levelMenu->alignItemsVerticallyWithPadding(0);
                // Centred in the list: the spare tile and a half share stand above the first level and below
                // the last, so that the jump to a level leaves it whole below the list's top.
                _levelMenu->setPosition(engine::Vec2(window.width / 2, _scroll->getInnerContainerSize().height / 2));
                _scroll->addChild(_levelMenu);
                _scroll->setPosition(engine::Vec2(
                    window.width / 2, window.height - 2 * backMeasure->getContentSize().height - 2 * _margin));
                addChild(_scroll);
                RedoCurrentSublevelAnimations();
            }
        } else {
            RedoCurrentSublevelAnimations();
        }
    }
    // Runs after the list is refreshed, since only then is it known whether the chain wants the
    // scroll position for itself.
    if (_scroll && !_noAutoscroll) {
        int level = 1, sublevel = 1, childlevel = 1;
        LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
        const float count = static_cast<float>(_levelCount);
        // From level 2 on this equals percentForLevel: level 5 of 10 gives (4 + 0.5) / 10 * 100 =
        // 45.
        const float percent = level > 1 ? (level - 1 + level / count) / count * 100 : level / count * 100;
        _scroll->jumpToPercentVertical(percent);
    }
    AudioManager::getInstance()->PlayMainTheme();
}

void LevelView::UnLoadUITasks() {
    // The systems are stopped but stay attached, so the rings can be restarted with resetSystem if
    // the same sublevel is still current at the next load.
    for (engine::ParticleSystemQuad* system : {_rings, _burst, _firework})
        if (system) system->stopSystem();
}

// The tag matters as much as the picture: a tile without a child tagged kTagMedal counts as not
// yet rewarded in RedoCurrentSublevelAnimations.
void LevelView::addMedal(engine::Sprite* tile) {
    engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName("Medal.png");
    if (!medal) return;
    const float medalWidth = medal->getContentSize().width;
    medal->setPosition(engine::Vec2(tile->getContentSize().width - medalWidth, medalWidth));
    tile->addChild(medal, 1, kTagMedal);
}

// Makes the tile for one level, appends its menu item to the given list and records the tile under
// the level id. If the tile picture can't be made, the level is left out of both.
void LevelView::AddLevelItem(const _LevelData& level, engine::Vector<engine::MenuItem*>& tiles) {
    const int n = level.Levelid;
    engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName("LevelMainTile.png");
    if (!tile) return;
    const engine::Size size = tile->getContentSize();
    char name[32];
    engine::Sprite* picture = nullptr;
    if (n <= kLastLevel) {
        // Eight pictures repeat over the levels: level 1 uses Tile2, level 7 uses Tile8 and level
        // 8 uses Tile1. Past the last level the numbering starts anew, so level 66 uses Promo1.
        std::snprintf(name, sizeof name, "Tile%i.jpg", n % 8 + 1);
        picture = engine::Sprite::create(name);
    } else {
        std::snprintf(name, sizeof name, "Promo%i.jpg", n - kLastLevel);
        picture = engine::Sprite::createWithSpriteFrameName(name);
    }
    // The picture is scaled to the tile's height, and a height of zero would make that a division
    // by zero.
    if (picture && picture->getContentSize().height > 0) {
        picture->setScale(size.height / picture->getContentSize().height);
        picture->setPosition(centreOf(tile));
        tile->addChild(picture);
    }
    if (n <= kLastLevel) {
        // Added after the picture and before the band, so it darkens the picture but leaves the
        // band as it is.
        if (engine::Sprite* shade = engine::Sprite::createWithSpriteFrameName("LevelMainTile.png")) {
            shade->setColor(engine::Color3B::BLACK);
            shade->setOpacity(100);
            shade->setPosition(centreOf(tile));
            tile->addChild(shade);
        }
        if (engine::Sprite* band = engine::Sprite::createWithSpriteFrameName("SublevelBg.png")) {
            band->setOpacity(200);
            band->setPosition(centreOf(tile));
            tile->addChild(band);
        }
        if (level.Completed) addMedal(tile);
    }
    if (n < kLastLevel) {
        AddSublevelItems(tile, level.Sublevels);
    } else if (n == kLastLevel) {
        const engine::Color4B red(255, 0, 0, 255);
        if (engine::Label* advanced = screenwidgets::label("Advanced", kFont, 0.15f * size.height)) {
            advanced->enableBold();
            advanced->enableOutline(red, 2);
            advanced->setPosition(engine::Vec2(size.width / 2, size.height - 0.15f * size.height));
            tile->addChild(advanced, 1, kTagTileLabels);
            if (engine::Label* soon = screenwidgets::label("Coming Soon!", kFont, 0.08f * size.height)) {
                soon->enableBold();
                soon->enableOutline(red, 2);
                soon->setPosition(engine::Vec2(size.width / 2, size.height - 0.29f * size.height));
                tile->addChild(soon, 1, kTagTileLabels);
            }
        }
        AddSublevelItems(tile, level.Sublevels);
    }
    // The same sprite serves for all three states, so a tile looks no different when pressed; taps
    // that count are taken by the sublevel buttons inside it.
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(tile, tile, tile, [this](engine::Ref* s) { menuCallbackBlank(s); });
    item->setTag(n);
    tiles.pushBack(item);
    _tiles[n] = tile;
}

// Replaces the name on an item. The old label is found by its tag and removed first, otherwise
// names would pile up. The size is a share of the item's height: 0.4 on an item 100 high gives a
// font size of 40.
void LevelView::setNameLabel(engine::Sprite* item, const std::string& name, float size,
                             const engine::Color3B& colour, bool bold) {
    if (engine::Node* old = item->getChildByTag(kTagName)) old->removeFromParent();
    engine::Label* label = screenwidgets::centredLabel(item, name, kFont, size * item->getContentSize().height,
                                                       opaque(colour), 1, kTagName);
    if (label && bold) label->enableBold();
}

// Moves the rings to an item. There is one ring system for the whole map, so the old one is taken
// off its item before a new one is attached here.
void LevelView::putRingsOn(engine::Sprite* item) {
    if (_rings) {
        _rings->stopSystem();
        _rings->removeFromParent();
        _rings = nullptr;
    }
    _rings = engine::ParticleSystemQuad::create("particles/Rings1.plist");
    if (!_rings) return;
    _rings->setPosition(centreOf(item));
    _rings->setScale(ringScale());
    item->addChild(_rings, 1);
    _rings->resetSystem();
}

// Builds the row of sublevel buttons for a tile in one of three looks: completed, current or
// locked. The button's tag carries the sublevel id, which the tap handler reads back.
void LevelView::AddSublevelItems(engine::Sprite* tile, const std::vector<_SublevelData>& sublevels) {
    engine::Vector<engine::MenuItem*> buttons;
    float width = 0;
    for (const _SublevelData& sublevel : sublevels) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("SublevelItem.png");
        if (!picture) continue;
        width = picture->getContentSize().width;
        CustomMenuItemSprite* button =
            screenwidgets::button(picture, [this](engine::Ref* s) { menuCallbackOnSelectSubLevel(s); });
        button->setTag(sublevel.Sublevelid);
        _sublevelItems[sublevel.Sublevelid] = picture;
        _sublevelPictures.pushBack(picture);
        // Completed means its own colour with a white name; started but not completed means the
        // colour is on the name and the rings go round it; the rest, not started, get a lock.
        if (sublevel.Started && sublevel.Completed) {
            picture->setColor(sublevel.Color);
            setNameLabel(picture, sublevel.Name, 0.4f, engine::Color3B::WHITE, true);
        } else if (sublevel.Started) {
            setNameLabel(picture, sublevel.Name, 0.4f, sublevel.Color, true);
            putRingsOn(picture);
            // Remembered so that RedoCurrentSublevelAnimations can tell whether the position has
            // moved and can restore this item's colour when it has.
            _currentSublevelId = sublevel.Sublevelid;
            _currentColour = sublevel.Color;
            _currentItem = picture;
        } else {
            picture->setColor(sublevel.Color);
            if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("Lock.png")) {
                lock->setPosition(centreOf(picture));
                picture->addChild(lock, 1, kTagLock);
            }
        }
        buttons.pushBack(button);
    }
    if (buttons.empty()) return;
    CustomMenu* row = CustomMenu::createWithArraySpecial(buttons);
    // The gap is 0.3 of the width of the last picture made, so 30 for a picture 100 wide.
    row->alignItemsHorizontallyWithPadding(0.3f * width);
    row->setPosition(centreOf(tile));
    tile->addChild(row, 1);
}

void LevelView::menuCallbackOnSelectSubLevel(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (_busy || !item) return;
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    const int id = item->getTag();
    // Ids are compared as numbers, so the map relies on them rising along the way: at sublevel 12,
    // ids 1 to 12 open and 13 does not.
    if (id != 0 && id != kLastSublevel && id <= sublevel) _controller->triggerSublevelView(id);
}

// Gives a locked item the completed look. The lock is the sign that this is still to be done, so a
// second call on the same item finds none and changes nothing.
void LevelView::ResetCompletedItemData(engine::Sprite* item, const engine::Color3B& colour, const std::string& name) {
    if (!item) return;
    engine::Node* lock = item->getChildByTag(kTagLock);
    if (!lock) return;
    lock->removeFromParent();
    item->setColor(colour);
    // The same look as a completed sublevel built with the map: half that size stood out as a tiny number
    // beside its neighbours.
    setNameLabel(item, name, 0.4f, engine::Color3B::WHITE, true);
}

// Brings the map in line with the player's position. An unchanged sublevel only gets its rings
// restarted; a changed one has earlier items and medals updated, and then either takes the current
// look at once or starts the unlock chain.
void LevelView::RedoCurrentSublevelAnimations() {
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    const int L = level, S = sublevel;
    _lastReached = S == kLastSublevel && L == kLastLevel;
    if (S == _currentSublevelId) {
        if (_rings) _rings->resetSystem();
        return;
    }
    // The item that was current trades its white body and coloured name for the completed look.
    // Its rings stay until putRingsOn moves them.
    if (_currentItem) {
        _currentItem->stopAllActions();
        _currentItem->setColor(_currentColour);
        if (auto* name = dynamic_cast<engine::Label*>(_currentItem->getChildByTag(kTagName)))
            name->setTextColor(engine::Color4B::WHITE);
    }
    engine::Sprite* item = getSublevelItem(S);
    if (!item) return;

    const _SublevelData* record = nullptr;
    bool levelFound = false;
    // The walk ends at the current level, so the levels refreshed are the ones listed before it.
    for (const _LevelData& entry : _model->getLevelData()) {
        if (entry.Levelid == L) {
            levelFound = true;
            for (const _SublevelData& sub : entry.Sublevels) {
                if (sub.Sublevelid < S) ResetCompletedItemData(getSublevelItem(sub.Sublevelid), sub.Color, sub.Name);
                if (sub.Sublevelid == S) record = &sub;
            }
            break;
        }
        if (entry.Levelid < L) {
            engine::Sprite* tile = getTile(entry.Levelid);
            // Level L - 1 is passed over on purpose: at L = 5, levels 1 to 3 get a missing medal
            // here, while a missing one on level 4 is the sign below that its finish is still to
            // be played.
            if (entry.Levelid <= L - 2 && tile && !tile->getChildByTag(kTagMedal)) addMedal(tile);
            for (const _SublevelData& sub : entry.Sublevels)
                if (sub.Sublevelid < S) ResetCompletedItemData(getSublevelItem(sub.Sublevelid), sub.Color, sub.Name);
        }
    }
    if (!levelFound || !record) return;

    // Copied, because the chain uses the record seconds later and the model may have emptied and
    // reread its list by then.
    _pending = *record;
    int started = 0;
    // The database is asked because the model's list is read only at construction and after login
    // updates, so its own started flag can be out of date. A started sublevel needs no unlock and
    // takes the current look directly.
    if (LocalDBManager::getInstance()->getSublevelStartedStatus(S, started) && started) {
        item->setColor(engine::Color3B::WHITE);
        setNameLabel(item, _pending.Name, 0.4f, _pending.Color, true);
        putRingsOn(item);
        _currentSublevelId = S;
        _currentColour = _pending.Color;
        _currentItem = item;
        return;
    }

    engine::Sprite* previousTile = L >= 2 ? getTile(L - 1) : nullptr;
    // True only with a tile at hand, which is why previousTile can be used unchecked further down.
    const bool levelFinished = previousTile && !previousTile->getChildByTag(kTagMedal);
    // Set before the first action starts; from here taps on sublevels, Back and Settings do
    // nothing until the chain clears it.
    _busy = true;
    // Within the same level the chain is short: 1 s of waiting and 0.5 s of growing, then the lock
    // turns.
    if (!levelFinished) {
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f), engine::ScaleBy::create(0.5f, 1.25f),
             engine::CallFuncN::create([this](engine::Node* node) { onSpinSublevellock(node); })}));
        return;
    }
    // The following steps are handed only a tile or a medal, so the item to unlock and the
    // finished level are kept in members.
    _unlockTarget = item;
    _previousLevelId = L - 1;
    _noAutoscroll = true;
    previousTile->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f),
         engine::CallFuncN::create([this](engine::Node* node) { onScrollToPrevLevelAnim(node); })}));
}

// First step of the longer chain: shows the finished level so that the player sees its medal
// arrive, then waits half a second.
void LevelView::onScrollToPrevLevelAnim(engine::Node* tile) {
    if (_previousLevelId > 0 && _scroll) _scroll->jumpToPercentVertical(percentForLevel(_previousLevelId));
    tile->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f),
         engine::CallFuncN::create([this](engine::Node* node) { onStartLevelStamping(node); })}));
}

void LevelView::onStartLevelStamping(engine::Node* tile) {
    engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName("Medal.png");
    AudioManager::getInstance()->PlayLevelStamped();
    // Without a medal picture the firework has nothing to sit on, so the chain goes straight on to
    // the next level instead of stopping.
    if (!medal) {
        onScrollToCurrLevelAnim(tile);
        return;
    }
    const float medalWidth = medal->getContentSize().width;
    medal->setPosition(engine::Vec2(tile->getContentSize().width - medalWidth, medalWidth));
    // The tag makes the next refresh see this level as rewarded, so its finish is not played
    // again.
    tile->addChild(medal, 1, kTagMedal);
    medal->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f),
         engine::CallFuncN::create([this](engine::Node* node) { onPlayLevelStampFirework(node); })}));
}

// Fires the burst on the new medal, replacing the one left from an earlier level, and hands the
// chain back to the tile that holds the medal.
void LevelView::onPlayLevelStampFirework(engine::Node* medal) {
    if (_firework) {
        _firework->stopSystem();
        _firework->removeFromParent();
        _firework = nullptr;
    }
    _firework = burstAt(medal, centreOf(medal));
    AudioManager::getInstance()->PlayLevelCompleteFirework();
    engine::Node* tile = medal->getParent();
    tile->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f),
         engine::CallFuncN::create([this](engine::Node* node) { onScrollToCurrLevelAnim(node); })}));
}

void LevelView::onScrollToCurrLevelAnim(engine::Node* tile) {
    const int next = _previousLevelId + 1;
    if (_scroll) _scroll->jumpToPercentVertical(percentForLevel(next));
    engine::Node* nextTile = getTile(next);
    // The node only carries the delay and the next step ignores it, so the old tile can stand in
    // when the next level has none.
    if (!nextTile) nextTile = tile;
    nextTile->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.25f),
         engine::CallFuncN::create([this](engine::Node* node) { onStartSublevelAnim(node); })}));
}

void LevelView::onStartSublevelAnim(engine::Node*) {
    // With nothing to unlock the chain ends here, and the map has to react to taps again.
    if (!_unlockTarget) {
        _busy = false;
        return;
    }
    // Here the longer chain meets the short one. The lock begins to turn about 3 s after the
    // start, against 1.5 s on the short way.
    _unlockTarget->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.25f), engine::ScaleBy::create(0.5f, 1.25f),
         engine::CallFuncN::create([this](engine::Node* node) { onSpinSublevellock(node); })}));
}

void LevelView::onSpinSublevellock(engine::Node* item) {
    engine::Node* lock = item->getChildByTag(kTagLock);
    if (!lock) {
        // The unlock stops here; the map must not stay busy.
        _busy = false;
        return;
    }
    AudioManager::getInstance()->PlayRotatelevel();
    // The action runs on the lock, so the next step receives the lock and has to go to its parent
    // for the item.
    lock->runAction(engine::Sequence::create(
        {engine::RotateBy::create(1.0f, -360),
         engine::CallFuncN::create([this](engine::Node* node) { onSwitchSublevelunlock(node); })}));
}

void LevelView::onSwitchSublevelunlock(engine::Node* lock) {
    engine::Node* item = lock->getParent();
    if (!item) return;
    // The three scale and wait steps take 1.5 s before the burst, and another 1.5 s lets the burst
    // be seen before the puzzle opens.
    item->runAction(engine::Sequence::create(
        {engine::ScaleBy::create(0.5f, 0.75f), engine::DelayTime::create(0.5f), engine::ScaleBy::create(0.5f, 1.0f),
         engine::CallFuncN::create([this](engine::Node* node) { onExplodeAndMoveBlinker(node); }),
         engine::DelayTime::create(1.5f),
         engine::CallFuncN::create([this](engine::Node* node) { onCompledSublevelAnim(node); })}));
}

// Plays the burst and makes the item the current one: the rings move to it and its id, colour and
// node are remembered, so a later refresh at the same sublevel takes the short way out.
void LevelView::onExplodeAndMoveBlinker(engine::Node* node) {
    auto* item = dynamic_cast<engine::Sprite*>(node);
    if (!item) return;
    if (_burst) {
        _burst->stopSystem();
        _burst->removeFromParent();
        _burst = nullptr;
    }
    _burst = burstAt(item, centreOf(item));
    if (_burst) {
        // The burst's picture is swapped for a numbered feather. If that file can't be loaded, the
        // burst keeps the texture it was created with.
        char feather[40];
        std::snprintf(feather, sizeof feather, "particles/Feather%d.png", _featherIndex);
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(feather))
            _burst->setTexture(texture);
    }
    AudioManager::getInstance()->PlayLevelCompleteFirework();
    // Counts up to 9 and then starts again at 1, so successive unlocks show different feathers.
    _featherIndex = _featherIndex >= 9 ? 1 : _featherIndex + 1;
    // At the end of the map the item gets no name and keeps its colour, though the rings still
    // move to it.
    if (!_lastReached) {
        item->setColor(engine::Color3B::WHITE);
        setNameLabel(item, _pending.Name, 0.4f, _pending.Color, true);
    }
    putRingsOn(item);
    _currentSublevelId = _pending.Sublevelid;
    _currentColour = _pending.Color;
    _currentItem = item;
}

void LevelView::onCompledSublevelAnim(engine::Node*) {
    // Cleared first, so the map reacts again even if the controller finds no further puzzle to
    // start.
    _busy = false;
    if (!_lastReached) _controller->MoveToNextGameLevel();
}

// Ignored while the chain runs, since its callbacks work on this view's nodes and members.
void LevelView::menuCallbackOnBack(engine::Ref*) {
    if (!_busy) ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
}

void LevelView::menuCallbackSettings(engine::Ref*) {
    if (!_busy) ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS);
}

// Opens the sublevel page without announcing a level, unlike a tap on a sublevel, which goes
// through the controller and fires EventLevelChanged first.
void LevelView::menuCallbackRightNav(engine::Ref*) {
    if (!_busy) ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL);
}

// Does nothing until the list exists; the level is not checked against the number of levels.
void LevelView::ScrollToGivenLevel(int level) {
    if (_scroll) _scroll->jumpToPercentVertical(percentForLevel(level));
}
