/*
 * Shows one sublevel either as rows of childlevel tiles or, once it is completed, as a sliding
 * panel describing its place. init builds the fixed parts; CleanSublevelView drops the tiles and
 * raises _rebuild, and LoadDataInUI then builds new ones from the model's records and picks tiles
 * or panel by the stored status. An EventOpenSublevelPlace received beforehand turns the next
 * showing of a completed sublevel into an opening: slide, pause, then the "Next" button with its
 * burst. A tapped tile goes to the controller, which fires the event for its puzzle.
 */
#include "screens/SublevelView.h"

#include <cmath>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenu.h"
#include "core/CustomMenuItemSprite.h"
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
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "play/LevelManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/SublevelController.h"
#include "screens/SublevelModel.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The point is in the node's own coordinates, so it suits children of that node, such as the rings
// on a tile, and not its siblings.
engine::Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// Record colours have no alpha, while label text takes a four-part colour.
engine::Color4B opaque(const engine::Color3B& colour) { return engine::Color4B(colour.r, colour.g, colour.b, 255); }

}  // namespace

// The view owns both model and controller. The model is made first because the controller keeps a
// plain pointer to it.
SublevelView::SublevelView() : _model(std::make_unique<SublevelModel>()) {
    _controller = std::make_unique<SublevelController>(this, _model.get());
    EventManager::RegisterForEvent(this, &SublevelView::OnOpenSublevelPlace);
}

// Undoes the constructor's registration, since the handler is bound to this object and must not
// outlive it.
SublevelView::~SublevelView() {
    EventManager::UnRegisterForEvent(this, &SublevelView::OnOpenSublevelPlace);
    _tiles.clear();
}

void SublevelView::fitWidth(engine::Label* label, float width) {
    if (!label) return;
    // Going back to full scale first lets a short text after a long one regain its normal size.
    // The label is shrunk but not enlarged: 500 wide in a space of 400 gives 0.8, while 300 wide
    // stays at 1.
    label->setScale(1.0f);
    const float drawn = label->getContentSize().width;
    if (drawn > width && drawn > 0) label->setScale(width / drawn);
}

// Returns false as soon as a required picture or font is missing. The petal burst may be absent,
// so later code tests _nextBurst before using it.
bool SublevelView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const bool ssd = settings->IsSSDRes(), sd = settings->IsSDRes(), mid = settings->IsMidRes();
    // The margins are fractions of the window, and other resolution classes keep the members'
    // initial values. With H at 1000, the second class gets a _yMargin of 10 and an _extraMargin
    // of 40.
    if (ssd) {
        _xMargin = 0.08f * W;
        _yMargin = 0.05f * H;
        _widthFactor = 0.9f;
    } else if (sd) {
        _xMargin = 0.08f * W;
        _yMargin = 0.01f * H;
        _extraMargin = 0.04f * H;
        _widthFactor = 0.9f;
    }
    const std::string font = FontManager::getGridFontName();

    // Top bar: an empty spacer, Back, a wide spacer, Settings.
    CustomMenuItemSprite* back =
        screenwidgets::button("Back.png", [this](engine::Ref* s) { menuCallbackOnBack(s); });
    CustomMenuItemSprite* settingsButton =
        screenwidgets::button("Settings.png", [this](engine::Ref* s) { menuCallbackSettings(s); });
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo_Small.png");
    _panel = engine::Sprite::createWithSpriteFrameName("PlaceDesc.png");
    // Checked together before the first use; LoadDataInUI later uses _back and _panel without
    // testing them.
    if (!back || !settingsButton || !logo || !_panel) return false;
    const float backHeight = back->getContentSize().height;
    // The wide spacer pushes Back and Settings apart. With W at 1000, a button height of 100 and a
    // factor of 0.9 it is (1000 - 250) * 0.9 = 675 wide.
    _topMenu = engine::Menu::create(screenwidgets::spacer(0, backHeight), back,
                                    screenwidgets::spacer((W - 2.5f * backHeight) * _widthFactor, backHeight),
                                    settingsButton);
    _topMenu->alignItemsHorizontallyWithPadding(1);
    _topMenu->setPosition(engine::Vec2(W / 2, H - 0.8f * backHeight - _yMargin));
    addChild(_topMenu, 1);
    _back = back;

    const float logoHeight = logo->getContentSize().height;
    // With H at 1000 and a logo 300 high this gives 900. The sd class then lowers it by 1.5 * 10 +
    // 0.5 * 40 = 35 to 865, and a class that is none of the three tested here uses 916.
    float logoY = H - logoHeight / 3;
    if (ssd || sd) logoY -= 1.5f * _yMargin + 0.5f * _extraMargin;
    else if (!mid) logoY = H - 0.28f * logoHeight;
    logo->setPosition(engine::Vec2(W / 2, logoY));
    addChild(logo);
    _logo = logo;

    // The place panel; it starts the x margin left of its resting place.
    const engine::Size panel = _panel->getContentSize();
    _panel->setColor(engine::Color3B::BLACK);
    _panel->setOpacity(200);
    // With cascading off, the panel's black tint and partial opacity stay on its own picture and
    // the white texts on it keep their look.
    _panel->setCascadeOpacityEnabled(false);
    _panel->setCascadeColorEnabled(false);
    // The anchor is the top right corner, so _panelRest and the slide in LoadDataInUI describe
    // where that corner goes.
    _panel->setAnchorPoint(engine::Vec2(1, 1));
    // At rest the panel stands by the right edge, 0.02 of the width in: flush against it, it touched the window's
    // border. (Its text still clears "Show more" beside it in every class.)
    _panelRest = engine::Vec2(0.98f * W, panel.height + 3 * backHeight + 3 * _yMargin);
    _panel->setPosition(engine::Vec2(_panelRest.x - _xMargin, _panelRest.y));
    _panel->setVisible(false);
    addChild(_panel);
    const float nameSize = ((mid || ssd) ? 0.15f : 0.18f) * panel.height;
    _panelName = screenwidgets::label("Place", font, nameSize);
    if (!_panelName) return false;
    const float nameHeight = _panelName->getContentSize().height;
    _panelName->setPosition(engine::Vec2(panel.width / 2, panel.height - 0.8f * nameHeight));
    _panel->addChild(_panelName, 1);
    const float textSize = 0.15f * panel.height;
    _descriptionSize = textSize;
    // Height 0 leaves the label free to grow downwards as its text wraps at the given width;
    // setPlaceTexts depends on that when it measures the height.
    _description = engine::Label::createWithTTF("Place description", font, textSize,
                                                engine::Size(0.9f * panel.width, 0), engine::TextHAlignment::LEFT,
                                                engine::TextVAlignment::TOP);
    if (!_description) return false;
    _description->setTextColor(engine::Color4B::WHITE);
    // Anchored at its top left, the text can be hung from the top edge of the scroll container
    // whatever its height.
    _description->setAnchorPoint(engine::Vec2(0, 1));
    _descriptionList = engine::ui::ScrollView::create();
    _descriptionList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // Three lines are measured at the base font size, so the visible area stays the same when
    // setPlaceTexts makes the text smaller.
    _descriptionList->setContentSize(engine::Size(0.9f * panel.width, 3 * _description->getLineHeight()));
    _descriptionList->setAnchorPoint(engine::Vec2(0, 1));
    _descriptionList->setPosition(engine::Vec2(
        0.05f * panel.width, _panelName->getPositionY() - nameHeight / 2 - 0.8f * nameHeight));
    _descriptionList->addChild(_description);
    _panel->addChild(_descriptionList, 1);

    // Show more, beside the panel; "Next", above it and hidden, with its petal burst.
    _showMore = screenwidgets::button("ShowMore.png", [this](engine::Ref* s) { OnShowSublevels(s); });
    engine::Sprite* round = engine::Sprite::createWithSpriteFrameName("RoundButton.png");
    if (!_showMore || !round) return false;
    const engine::Size more = _showMore->getContentSize();
    engine::Menu* moreMenu = engine::Menu::create(_showMore);
    moreMenu->setPosition(engine::Vec2(more.width * ((settings->IsHDRes() || sd) ? 1.25f : 0.75f), panel.height));
    addChild(moreMenu, 1);
    _showMore->setVisible(false);
    // The word is made a child of the picture before the picture becomes a button, so it moves and
    // scales with it.
    screenwidgets::centredLabel(round, LanguageManager::getInstance()->getLangString("next_text"), font,
                                0.6f * round->getContentSize().height, engine::Color4B::WHITE, 1);
    _next = screenwidgets::button(round, [this](engine::Ref* s) { OnNextSublevelOpen(s); });
    const float roundHeight = round->getContentSize().height;
    engine::Menu* nextMenu = engine::Menu::create(_next);
    nextMenu->setPosition(engine::Vec2(W / 2, _panelRest.y + roundHeight));
    addChild(nextMenu, 2);
    _next->setVisible(false);
    _nextBurst = engine::ParticleSystemQuad::create("particles/PetalBurst.plist");
    if (_nextBurst) {
        _nextBurst->setStartColor(engine::Color4F::WHITE);
        _nextBurst->setStartColorVar(engine::Color4F(0, 0, 0, 0));
        _nextBurst->setEndColorVar(engine::Color4F(0, 0, 0, 0));
        _nextBurst->setPosition(centreOf(_next));
        // Keeps the burst quiet until onCompleteParticleEffect restarts it.
        _nextBurst->stopSystem();
        _next->addChild(_nextBurst, 2);
    }
    // The page starts hidden and is not shown by init itself.
    setVisible(false);
    return true;
}

// Leaves a note and moves nothing: LoadDataInUI acts on the flag when it next shows a completed
// sublevel, then clears it, so one event gives one opening.
void SublevelView::OnOpenSublevelPlace(EventOpenSublevelPlace* event) {
    if (event) _placeOpening = true;
}

// Takes down what buildTiles put up and asks for a new build. The fixed parts from init stay, and
// the records are not touched here, so the caller must load the new ones before LoadDataInUI runs.
bool SublevelView::CleanSublevelView() {
    // The rings are a child of a tile inside _holder, so the pointer is dropped before the holder
    // takes them away.
    if (_rings) {
        _rings->stopSystem();
        _rings = nullptr;
    }
    if (_holder) {
        _holder->removeFromParent();
        _holder = nullptr;
    }
    if (_placeTile) {
        _placeTile->removeFromParent();
        _placeTile = nullptr;
        // The name label is a child of _placeTile and goes with it, so its pointer may not be
        // kept.
        _placeTileName = nullptr;
    }
    // Without this flag LoadDataInUI would keep the page without tiles, since it builds when the
    // flag is set and not merely when the holder is gone.
    _rebuild = true;
    return true;
}

// Spreads a word of three to eight letters evenly round the tile, one label for each letter. The
// colour is chosen by the caller to contrast with the tile.
void SublevelView::PlaceWordInTile(engine::Node* tile, const std::string& word, const engine::Color3B& colour) {
    if (!tile) return;
    const engine::Size size = tile->getContentSize();
    const float w = size.width, h = size.height;
    // Letters count bytes: the content is ASCII.
    const int letters = static_cast<int>(word.size());
    const bool round = letters >= 3 && letters <= 8;
    for (int i = 0; i < letters; ++i) {
        engine::Label* letter = screenwidgets::label(word.substr(static_cast<std::size_t>(i), 1),
                                                     FontManager::getGridFontName(), 0.25f * h, opaque(colour));
        if (!letter) continue;
        // The circle starts at 90 degrees and is divided by the letter count: four letters stand
        // at 90, 180, 270 and 360 degrees.
        const float degrees = round ? 90.0f + i * 360.0f / letters : 0.0f;
        const float a = degrees * kPi / 180.0f;
        const engine::Size label = letter->getContentSize();
        // The radius is half the tile width, pulled in by 0.6 of the letter's size so that it
        // stays inside the edge. On a 200 by 200 tile, a letter 20 wide and 30 high goes to (100,
        // 182) at 90 degrees and to (12, 100) at 180.
        letter->setPosition(engine::Vec2(w / 2 + (w / 2) * std::cos(a) - 0.6f * label.width * std::cos(a),
                                         h / 2 + (w / 2) * std::sin(a) - 0.6f * label.height * std::sin(a)));
        tile->addChild(letter, 1);
    }
}

// Works in two passes: it first makes the tiles and collects them into row menus, then creates the
// holder and hangs the rows in it, because the rows' places depend on the holder's and the tiles'
// sizes. LoadDataInUI calls it with at least one record.
void SublevelView::buildTiles() {
    std::vector<_ChildlevelData>& records = _model->getSublevelData();
    _tiles.clear();
    // Any earlier rings belonged to a tile of the previous build, so the loop must not try to
    // remove them again.
    _rings = nullptr;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const std::string font = FontManager::getGridFontName();
    const int n = static_cast<int>(records.size());
    // Whole rows of four; a sublevel of fewer than four shows what it has in one row.
    const int rows = n >= 4 ? n / 4 : 1;
    // Ten records give 2 rows and 8 tiles; three records give 1 row of 3.
    const int shown = n >= 4 ? rows * 4 : n;
    // This is the fraction of the window height where the holder's top edge sits. Twelve or more
    // records need at least three rows, so their holder starts higher to leave room below.
    const float g = n <= 11 ? 0.6f : 0.7f;
    const float ringScale = settings->IsSDRes() ? 1.5f : (settings->IsMidRes() ? 1.0f : 2.0f);

    std::vector<CustomMenu*> rowMenus;
    engine::Color3B lastColour = engine::Color3B::WHITE;
    float tileWidth = 0, tileHeight = 0;
    for (int r = 0; r < rows; ++r) {
        engine::Vector<engine::MenuItem*> buttons;
        for (int c = 0; c < 4 && r * 4 + c < shown; ++c) {
            const _ChildlevelData& record = records[static_cast<std::size_t>(r * 4 + c)];
            engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName("SublevelIndvItem.png");
            if (!tile) continue;
            // The sizes outlive the loop because the row padding and spacing below need them; the
            // tiles share one frame, so the last one speaks for the others.
            tileWidth = tile->getContentSize().width;
            tileHeight = tile->getContentSize().height;
            // Kept in record order, so that AnimateUIElements can pop the tiles up one after
            // another.
            _tiles.pushBack(tile);
            tile->setColor(record.LineColor);
            lastColour = record.LineColor;
            CustomMenuItemSprite* button =
                screenwidgets::button(tile, [this](engine::Ref* s) { menuCallbackOnSelectChildLevel(s); });
            // The tag carries the childlevel id to menuCallbackOnSelectChildLevel, which has
            // nothing else to tell the tiles apart.
            button->setTag(record.Childlevelid);
            const std::string id = std::to_string(record.Childlevelid);
            // Three looks follow: an unstarted tile shows its number in the line colour, a started
            // one turns white with rings and black letters, and a completed one shows both number
            // and white letters.
            if (!record.Started) {
                screenwidgets::centredLabel(tile, id, font, 0.2f * tileHeight, engine::Color4B::WHITE, 1);
            } else if (!record.Completed) {
                // One set of rings is kept on the page, so if several records are started but not
                // completed, the last one has it.
                if (_rings) _rings->removeFromParent();
                _rings = engine::ParticleSystemQuad::create("particles/Rings2.plist");
                if (_rings) {
                    _rings->setPosition(centreOf(tile));
                    _rings->setScale(ringScale);
                    tile->addChild(_rings, 1);
                    _rings->resetSystem();
                }
                tile->setColor(engine::Color3B::WHITE);
                PlaceWordInTile(tile, record.Word, engine::Color3B::BLACK);
            } else {
                screenwidgets::centredLabel(tile, id, font, 0.2f * tileHeight, engine::Color4B::WHITE, 1);
                PlaceWordInTile(tile, record.Word, engine::Color3B::WHITE);
            }
            buttons.pushBack(button);
        }
        // A row in which no tile picture could be made gets no menu.
        if (!buttons.empty()) rowMenus.push_back(CustomMenu::createWithArraySpecial(buttons));
    }

    _placeTile = engine::Sprite::createWithSpriteFrameName("LevelTile1.png");
    if (_placeTile) {
        const engine::Size place = _placeTile->getContentSize();
        _placeTile->setAnchorPoint(engine::Vec2(0.5f, 1));
        // The tile hangs from its top edge, a quarter of its height above the holder. With a
        // window 1000 high, g at 0.6 and a tile 100 high, it spans 625 to 725 and the holder's top
        // is at 600.
        _placeTile->setPosition(engine::Vec2(window.width / 2, g * window.height + 1.25f * place.height));
        // Takes the line colour of the last tile made, or white when there was none; cascading is
        // turned off so that the name on it stays white.
        _placeTile->setColor(lastColour);
        _placeTile->setCascadeColorEnabled(false);
        addChild(_placeTile);
        // A starting text that setPlaceTexts replaces once the sublevel's status can be read.
        _placeTileName = screenwidgets::centredLabel(_placeTile, "Great Smoky Mountains National Park", font,
                                                     0.3f * place.height, engine::Color4B::WHITE, 1);
        fitWidth(_placeTileName, 0.92f * place.width);
    }
    char holderName[32];
    // The row count picks the backing picture, so two rows use "LevelTile2.png". The longest
    // possible int still fits the 32 characters.
    std::snprintf(holderName, sizeof holderName, "LevelTile%i.png", rows);
    _holder = engine::Sprite::createWithSpriteFrameName(holderName);
    if (_holder) {
        _holder->setColor(engine::Color3B::BLACK);
        _holder->setOpacity(125);
        _holder->setCascadeColorEnabled(false);
        _holder->setCascadeOpacityEnabled(false);
        _holder->setAnchorPoint(engine::Vec2(0.5f, 1));
        _holder->setPosition(engine::Vec2(window.width / 2, g * window.height));
        addChild(_holder);
        const engine::Size holder = _holder->getContentSize();
        for (std::size_t r = 0; r < rowMenus.size(); ++r) {
            CustomMenu* row = rowMenus[r];
            row->alignItemsHorizontallyWithPadding(0.4f * tileWidth);
            // Fewer than eight records make a single row, which is centred. Otherwise rows step
            // down from the top: with tiles 100 high in a holder 300 high, the first two are at
            // 225 and 110.
            const float y = n < 8 ? holder.height / 2 : holder.height - (0.75f + 1.15f * r) * tileHeight;
            row->setPosition(engine::Vec2(holder.width / 2, y));
            _holder->addChild(row, 1);
        }
    }
    // Made and dropped, as the page has always done; it is not shown.
    engine::Sprite::createWithSpriteFrameName("Back.png");
}

// Writes the name on both the tile and the panel and fits each to its own width. Each part is
// tested because the place tile and its label are absent until buildTiles has run.
void SublevelView::setPlaceTexts(const std::string& place, const std::string& description) {
    if (_placeTileName) {
        _placeTileName->setString(place);
        if (_placeTile) fitWidth(_placeTileName, 0.92f * _placeTile->getContentSize().width);
    }
    if (_panelName) {
        _panelName->setString(place);
        fitWidth(_panelName, 0.9f * _panel->getContentSize().width);
    }
    if (_description && _descriptionList) {
        _description->setString(description);
        const engine::Size list = _descriptionList->getContentSize();
        // A place's description is read whole: a longer one is set smaller until it fits the list's three lines
        // (down to half size; past that the list scrolls).
        float size = _descriptionSize;
        // Starts again from the base size, or a short description after a long one would stay
        // small.
        _description->setFontSize(size);
        // Each step takes off 5 percent, and the half unit of slack keeps a tiny measuring
        // difference from costing a step. From 40 the sizes run 38, 36.1 and on; at most 14 steps
        // are taken, the last giving about 19.5.
        while (_description->getContentSize().height > list.height + 0.5f && size > 0.5f * _descriptionSize) {
            size *= 0.95f;
            _description->setFontSize(size);
        }
        // The container is at least as high as the list, so a short text still hangs from the top.
        // With a list of 90, a text of 50 gives 90, and one of 140 gives 140 with 50 to scroll.
        const float height = std::max(list.height, _description->getContentSize().height);
        _descriptionList->setInnerContainerSize(engine::Size(list.width, height));
        _description->setPosition(engine::Vec2(0, height));
        _descriptionList->jumpToTop();
    }
}

// Refreshes the page from the model and the store. The tiles must be built before the texts and
// visibility are set, because those steps work on _holder, _placeTile and _placeTileName.
void SublevelView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    SetBackgroundPicture(_model->getCurrentSublevelBGImage());
    RemoveBackgroundParticles();
    LoadBackgroundParticles(_model->GetCurrentSublevel());
    // "Next" belongs to a running place opening only.
    if (!_openingRunning && _next) _next->setVisible(false);

    // With no records the flag stays up, so a later call can still build the tiles once records
    // are there.
    if (!_model->getSublevelData().empty() && _rebuild) {
        buildTiles();
        _rebuild = false;
    }

    LocalDBManager* store = LocalDBManager::getInstance();
    const int sublevel = _model->GetCurrentSublevel();
    int completed = 0;
    // When the status cannot be read, texts and visibility stay as they were and no slide starts.
    const bool known = store->getSublevelCompletedStatus(sublevel, completed);
    if (known) {
        std::string country, state, place, description;
        // After a failed read the strings are emptied, so nothing half filled reaches the labels.
        if (!store->getSublevelPlaceDetails(sublevel, country, state, place, description)) {
            place.clear();
            description.clear();
        }
        setPlaceTexts(place, description);
        // A completed sublevel shows the panel and "Show more" in place of the tiles, and an
        // uncompleted one the reverse.
        const bool finished = completed != 0;
        if (_holder) _holder->setVisible(!finished);
        if (_placeTile) _placeTile->setVisible(!finished);
        _panel->setVisible(finished);
        _showMore->setVisible(finished);
    }
    _back->setVisible(true);
    // A refresh during an opening must not start the slide over, which would also put off its end.
    if (known && completed && !_openingRunning) {
        _panel->stopAllActions();
        // Starts one panel width right of the resting place. With W at 1000 and a panel 400 wide,
        // its right edge moves from 1380 to 980.
        _panel->setPosition(engine::Vec2(_panelRest.x + _panel->getContentSize().width, _panelRest.y));
        engine::FiniteTimeAction* slide = engine::MoveTo::create(1.0f, _panelRest);
        // The opening hides Back and "Show more" so that the player waits for "Next", which comes
        // after 1 second of slide and 2 of pause. The setting raised here is lowered in
        // OnNextSublevelOpen.
        if (_placeOpening) {
            _back->setVisible(false);
            _showMore->setVisible(false);
            GlobalSettingManager::getInstance()->SetNewSublevelShown(true);
            _openingRunning = true;
            _panel->runAction(engine::Sequence::create(
                {slide, engine::DelayTime::create(2.0f),
                 engine::CallFuncN::create([this](engine::Node* node) { OnCompleteShowPlaceDesc(node); })}));
            _placeOpening = false;
        } else {
            _panel->runAction(slide);
        }
    }
    AudioManager::getInstance()->PlayMainTheme();
}

void SublevelView::AnimateUIElements() {
    // Shrinks the whole set before any action starts, so tiles still waiting for their turn are
    // not seen at full size.
    for (engine::Sprite* tile : _tiles) tile->setScale(0);
    int i = 0;
    for (engine::Sprite* tile : _tiles) {
        // Each tile starts 0.05 seconds after the one before and takes 0.2 to overshoot and
        // settle: the eighth starts at 0.35 and is done at 0.55.
        tile->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f * i),
                                                  engine::ScaleTo::create(0.1f, 1.2f),
                                                  engine::ScaleTo::create(0.1f, 1.0f)}));
        ++i;
    }
}

void SublevelView::UnLoadUITasks() {
    if (_rings) _rings->stopSystem();
    // The opening stops with the page (its end is not run): a later showing slides its place in again.
    _openingRunning = false;
}

// Runs as the last step of the opening's sequence. The flag is cleared first, so later refreshes
// treat the page as being at rest again.
void SublevelView::OnCompleteShowPlaceDesc(engine::Node*) {
    _openingRunning = false;
    if (!_next) return;
    _next->setVisible(true);
    if (_nextBurst) _nextBurst->setPosition(centreOf(_next));
    // The button shrinks for a quarter second, the burst fires at its smallest size, and it grows
    // back in another quarter.
    _next->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, 0.75f),
         engine::CallFuncN::create([this](engine::Node* node) { onCompleteParticleEffect(node); }),
         engine::ScaleTo::create(0.25f, 1.0f)}));
}

void SublevelView::onCompleteParticleEffect(engine::Node*) {
    if (!_nextBurst) return;
    char feather[40];
    // Successive bursts use successive pictures, with 1 following 9. If a picture cannot be
    // loaded, the burst keeps the texture it had.
    std::snprintf(feather, sizeof feather, "particles/Feather%d.png", _featherCounter);
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(feather))
        _nextBurst->setTexture(texture);
    _featherCounter = _featherCounter >= 9 ? 1 : _featherCounter + 1;
    // Restarts the system that init stopped; the new texture is set before this so that the whole
    // burst uses it.
    _nextBurst->resetSystem();
    AudioManager::getInstance()->PlayLevelCompleteFirework();
}

void SublevelView::menuCallbackOnBack(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LEVEL); }

void SublevelView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

void SublevelView::menuCallbackOnSelectChildLevel(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    // The tag is the childlevel id set in buildTiles. With the current childlevel at 5, tiles 1 to
    // 5 start and tile 6 does nothing; 0 is refused as well.
    const int id = item->getTag();
    // A tile starts its own childlevel, so a finished puzzle can be replayed even at the end of the content;
    // only the routes that start the current position stop there.
    if (id == 0 || id > childlevel) return;
    // The sublevel comes from the page's model, because the position read above may lie in another
    // one.
    _controller->triggerSublevelGameView(_model->GetCurrentSublevel(), id);
}

// Swaps the panel for the tiles of a completed sublevel. Nothing is stored, so the next
// LoadDataInUI brings the panel back.
void SublevelView::OnShowSublevels(engine::Ref*) {
    if (_holder) _holder->setVisible(true);
    if (_placeTile) _placeTile->setVisible(true);
    _panel->setVisible(false);
    _showMore->setVisible(false);
}

void SublevelView::OnNextSublevelOpen(engine::Ref*) {
    // Lowered before the view changes, so code run by the switch already finds the opening
    // finished.
    GlobalSettingManager::getInstance()->SetNewSublevelShown(false);
    ViewManager::GetInstance()->switchView(VIEW_LEVEL);
    if (_next) _next->setVisible(false);
}

void SublevelView::menuCallbackLeftNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LEVEL); }

void SublevelView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_GAME); }
