#pragma once
// The quests page (21): every quest with its heading, name, progress and rewards; a quest at its target offers
// "Claim!", which hands the quest to the claim-reward popup over the main menu. Rebuilt on every show.
#include <map>
#include <string>
#include <vector>

#include "core/BaseView.h"
#include "data/EconomyManager.h"
#include "rewards/QuestData.h"

class EventEconomyChanged;

namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class QuestView : public BaseView {
public:
    // The parts of one row, for checks and captures.
    struct Row {
        engine::Sprite* tile = nullptr;
        engine::Label* heading = nullptr;
        engine::Label* name = nullptr;
        engine::Node* bar = nullptr;
        engine::Label* progress = nullptr;
        engine::MenuItem* claim = nullptr;
        std::vector<engine::MenuItem*> rewards;
    };

    QuestView();
    ~QuestView() override;
    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override {}
    void UnLoadUITasks() override {}

    void AddLevelItem(int id, const std::string& name, const std::vector<_QuestReward>& rewards, int target,
                      int progress, engine::Vector<engine::MenuItem*>& items, bool isDaily);
    void AddSublevelItems(int id, engine::Sprite* tile, const std::string& name,
                          const std::vector<_QuestReward>& rewards, int target, int progress, bool isDaily);
    static std::string GetRewardSpriteName(_enumEconomyType type);
    // A bar's percentage: progress of target, truncated; 0 for a target of 0 or less.
    static int ProgressPercent(int progress, int target);
    void OnRewardClaim(engine::Ref* sender);
    void OnEconomyChanged(EventEconomyChanged* event);
    void menuCallbackOnBack(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref*);
    void ScrollToGivenLevel(int n);

    const std::map<int, Row>& getRows() const { return _rows; }
    engine::Label* getCoinLabel() const { return _coinLabel; }
    engine::Label* getTitle() const { return _title; }
    engine::MenuItem* getBackButton() const { return _back; }
    engine::MenuItem* getSettingsButton() const { return _settings; }
    engine::Sprite* getCoinBox() const { return _coinBox; }
    engine::ui::ScrollView* getList() const { return _list; }

private:
    void showCoins();

    engine::Label* _coinLabel = nullptr;
    engine::Label* _title = nullptr;
    engine::MenuItem* _back = nullptr;
    engine::MenuItem* _settings = nullptr;
    engine::Sprite* _coinBox = nullptr;
    engine::ui::ScrollView* _list = nullptr;
    engine::Menu* _listMenu = nullptr;
    std::map<int, Row> _rows;
    engine::Size _rowSize;
    float _side = 0, _top = 0, _extra = 0, _widthFactor = 1.0f, _b = 0;
};
