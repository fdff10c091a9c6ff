#pragma once
// The sublevel page (view 19): the puzzles of one sublevel as tiles in rows of four (the current one with
// rings, solved ones with their word round the rim), the place the sublevel stands for and, for a finished
// sublevel, the place's description on a panel that slides in; after the sublevel's last puzzle "Next" leads
// on to the level map.
#include <memory>
#include <string>

#include "core/BaseView.h"
#include "core/CustomMenuItemSprite.h"
#include "engine/base/Vector.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class ParticleSystemQuad;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class CustomMenuItemSprite;
class SublevelController;
class SublevelModel;
class EventOpenSublevelPlace;

class SublevelView : public BaseView {
public:
    SublevelView();
    ~SublevelView() override;

    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override;
    void UnLoadUITasks() override;

    void OnOpenSublevelPlace(EventOpenSublevelPlace* event);
    bool CleanSublevelView();
    void LoadSublevelView() {}
    // The word's letters round the tile's rim, the first at the top.
    void PlaceWordInTile(engine::Node* tile, const std::string& word, const engine::Color3B& colour);
    void OnCompleteShowPlaceDesc(engine::Node* node);
    void onCompleteParticleEffect(engine::Node* node);

    void menuCallbackOnBack(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);
    void menuCallbackOnSelectChildLevel(engine::Ref* sender);
    void OnShowSublevels(engine::Ref*);
    void OnNextSublevelOpen(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*);
    void menuCallbackRightNav(engine::Ref*);

    SublevelModel* getModel() const { return _model.get(); }
    SublevelController* getController() const { return _controller.get(); }
    engine::Menu* getTopMenu() const { return _topMenu; }
    engine::Node* getBackButton() const { return _back; }
    engine::Node* getLogo() const { return _logo; }
    engine::Sprite* getPanel() const { return _panel; }
    engine::Label* getPanelName() const { return _panelName; }
    engine::Label* getDescription() const { return _description; }
    engine::ui::ScrollView* getDescriptionList() const { return _descriptionList; }
    engine::Node* getShowMoreButton() const { return _showMore; }
    engine::Node* getNextButton() const { return _next; }
    engine::ParticleSystemQuad* getNextBurst() const { return _nextBurst; }
    engine::Sprite* getTileHolder() const { return _holder; }
    engine::Sprite* getPlaceTile() const { return _placeTile; }
    engine::Label* getPlaceTileName() const { return _placeTileName; }
    const engine::Vector<engine::Sprite*>& getTiles() const { return _tiles; }
    engine::ParticleSystemQuad* getRings() const { return _rings; }
    engine::Vec2 getPanelRestingPosition() const { return _panelRest; }
    int getFeatherCounter() const { return _featherCounter; }

private:
    void buildTiles();
    // Shrinks a one-line label to the width when it is wider.
    static void fitWidth(engine::Label* label, float width);
    void setPlaceTexts(const std::string& place, const std::string& description);

    std::unique_ptr<SublevelModel> _model;
    std::unique_ptr<SublevelController> _controller;
    float _xMargin = 0, _yMargin = 0, _extraMargin = 0, _widthFactor = 1.0f;
    float _descriptionSize = 0;  // the description's font size before a long one is fitted
    engine::Menu* _topMenu = nullptr;
    engine::Node* _back = nullptr;
    engine::Node* _logo = nullptr;
    engine::Sprite* _panel = nullptr;
    engine::Label* _panelName = nullptr;
    engine::Label* _description = nullptr;
    engine::ui::ScrollView* _descriptionList = nullptr;
    engine::Vec2 _panelRest;
    CustomMenuItemSprite* _showMore = nullptr;
    CustomMenuItemSprite* _next = nullptr;
    engine::ParticleSystemQuad* _nextBurst = nullptr;
    int _featherCounter = 1;
    engine::Sprite* _holder = nullptr;
    engine::Sprite* _placeTile = nullptr;
    engine::Label* _placeTileName = nullptr;
    engine::Vector<engine::Sprite*> _tiles;
    engine::ParticleSystemQuad* _rings = nullptr;
    bool _rebuild = true;
    bool _placeOpening = false;
    bool _openingRunning = false;
};
