#pragma once
// The level map (view 17): a scroll list with one tile per level, each with its row of sublevel buttons
// (completed, current with rings, locked). Any sublevel up to the current one opens its page; after a finished
// sublevel the map stamps a finished level, unlocks the next sublevel and starts its first puzzle.
#include <map>
#include <memory>

#include "core/BaseView.h"
#include "data/DBRecords.h"
#include "engine/base/Vector.h"

namespace engine {
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class CustomMenu;
class LevelController;
class LevelModel;

class LevelView : public BaseView {
public:
    // Children found by tag: on a tile the medal and the level-65 labels, on a sublevel item its name and lock.
    static constexpr int kTagMedal = 12;
    static constexpr int kTagTileLabels = 3;
    static constexpr int kTagName = 3;
    static constexpr int kTagLock = 4;

    LevelView();
    ~LevelView() override;

    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override {}
    void UnLoadUITasks() override;
    // The unlock of the next sublevel goes on after Back and starts the next puzzle at its end.
    bool KeepsTasksWhenLeft() const override { return _busy; }

    void AddLevelItem(const _LevelData& level, engine::Vector<engine::MenuItem*>& tiles);
    void AddSublevelItems(engine::Sprite* tile, const std::vector<_SublevelData>& sublevels);
    void menuCallbackOnSelectSubLevel(engine::Ref* sender);
    void RedoCurrentSublevelAnimations();
    void ResetCompletedItemData(engine::Sprite* item, const engine::Color3B& colour, const std::string& name);
    void onScrollToPrevLevelAnim(engine::Node* tile);
    void onStartLevelStamping(engine::Node* tile);
    void onPlayLevelStampFirework(engine::Node* medal);
    void onScrollToCurrLevelAnim(engine::Node* tile);
    void onStartSublevelAnim(engine::Node* tile);
    void onSpinSublevellock(engine::Node* item);
    void onSwitchSublevelunlock(engine::Node* lock);
    void onExplodeAndMoveBlinker(engine::Node* item);
    void onCompledSublevelAnim(engine::Node* item);
    void menuCallbackOnBack(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackOnSelectLevel(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref*);
    void ScrollToGivenLevel(int level);

    LevelController* getController() const { return _controller.get(); }
    LevelModel* getModel() const { return _model.get(); }
    engine::ui::ScrollView* getScrollList() const { return _scroll; }
    engine::Menu* getTopMenu() const { return _topMenu; }
    engine::Node* getLogo() const { return _logo; }
    engine::Sprite* getTile(int levelId) const;
    engine::Sprite* getSublevelItem(int sublevelId) const;
    engine::ParticleSystemQuad* getRings() const { return _rings; }
    engine::ParticleSystemQuad* getBurst() const { return _burst; }
    engine::ParticleSystemQuad* getFirework() const { return _firework; }
    int getCurrentSublevelId() const { return _currentSublevelId; }
    int getFeatherIndex() const { return _featherIndex; }
    bool isBusy() const { return _busy; }
    bool isLastReached() const { return _lastReached; }

private:
    // The scroll percent that brings a level to view (the formula of the stamp's scrolls).
    float percentForLevel(int level) const;
    void putRingsOn(engine::Sprite* item);
    void setNameLabel(engine::Sprite* item, const std::string& name, float size, const engine::Color3B& colour,
                      bool bold);
    void addMedal(engine::Sprite* tile);
    float ringScale() const;

    std::unique_ptr<LevelModel> _model;
    std::unique_ptr<LevelController> _controller;
    CustomMenu* _levelMenu = nullptr;
    engine::ui::ScrollView* _scroll = nullptr;
    engine::Menu* _topMenu = nullptr;
    engine::Node* _logo = nullptr;
    int _currentSublevelId = 0;
    engine::Color3B _currentColour = engine::Color3B::WHITE;
    engine::Sprite* _currentItem = nullptr;
    int _levelCount = 0;
    std::map<int, engine::Sprite*> _tiles;
    std::map<int, engine::Sprite*> _sublevelItems;
    _SublevelData _pending;
    engine::ParticleSystemQuad* _rings = nullptr;
    engine::ParticleSystemQuad* _burst = nullptr;
    engine::ParticleSystemQuad* _firework = nullptr;
    int _previousLevelId = 0;
    engine::Sprite* _unlockTarget = nullptr;
    bool _noAutoscroll = false;
    bool _lastReached = false;
    engine::Vector<engine::Sprite*> _sublevelPictures;
    engine::Vector<engine::MenuItem*> _tileItems;
    bool _busy = false;
    float _margin = 0, _extraMargin = 0, _widthFactor = 1.0f;
    int _featherIndex = 1;
};
