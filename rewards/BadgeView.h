#pragma once
// The badges screen (view 18): every daily-puzzle badge in one scrolling column, won badges with picture and
// medal, the badge in progress with its bar, day count and rings, later ones locked. Each showing compares the
// display with the stored state and plays one more day (then goes on to the current puzzle) or a badge won
// (then opens the badge popup for it).
#include <map>
#include <string>

#include "core/BaseView.h"
#include "data/DBRecords.h"
#include "engine/base/Vector.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemSprite;
class Node;
class ParticleSystemQuad;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class BadgeController;
class BadgeModel;

class BadgeView : public BaseView {
public:
    // Child tags of a badge button and of a row.
    enum Tags { kTagName = 3, kTagLock = 4, kTagPicture = 5, kTagMedal = 12, kTagBar = 13, kTagDays = 14 };
    static constexpr int kLastBadge = 151;

    BadgeView();
    ~BadgeView() override;
    bool init() override;
    void LoadDataInUI() override;
    void UnLoadUITasks() override;
    void AnimateUIElements() override {}

    void AddLevelItem(int id, const std::string& name, const std::string& image, int unlockDays, int currentDays,
                      int started, int unlocked, engine::Vector<engine::MenuItem*>& items);
    void AddSublevelItems(int id, engine::MenuItemSprite* row, const std::string& name, const std::string& image,
                          int started, int unlocked, int unlockDays, int currentDays);
    void RedoCurrentSublevelAnimations();
    void IncrementBagdeProgress(const _BadgeData& badge);
    void IncrementBagdeProgressAndRevealBadge(const _BadgeData& badge);
    void onIncrementBadgeProgress();
    void onShowAdAndMovetoGameScreen();
    void onIncrementBadgeProgressAndRevealBadge();
    void onStartLevelStamping();
    void onPlayLevelStampFirework();
    void onResetBadgeAndShowWonBadge();
    void onShowNewBadge();
    void SetBadgeAsComplete(int id);
    void SetBadgeAsStarted(int id);
    void ResetCompletedItemData(engine::Node* button, const engine::Color3B& colour, const std::string& text);
    void onMovetoGameScreen();
    void ScrollToGivenLevel(int id);

    void menuCallbackOnBack(engine::Ref* sender);
    void menuCallbackSettings(engine::Ref* sender);
    void menuCallbackOnSelectSubLevel(engine::Ref* sender);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref* sender);

    // For tests and the layout check.
    int getShownBadgeId() const { return shownBadgeId; }
    int getShownBadgeDays() const { return shownBadgeDays; }
    engine::Node* getRow(int id) const;
    engine::Node* getButton(int id) const;
    engine::ui::ScrollView* getList() const { return list; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Node* getBackButton() const { return backButton; }
    engine::Node* getSettingsButton() const { return settingsButton; }
    engine::Node* getCoinPlate() const { return coinPlate; }
    engine::ParticleSystemQuad* getRings() const { return rings; }
    BadgeController* getController() const { return controller; }

private:
    // The bar's share in percent, truncated; a badge that needs no days shows an empty bar.
    static int percentOf(int days, int unlockDays);
    float scrollPercentOf(int id) const;
    void addMedal(engine::Node* row);
    void addPicture(engine::Node* button, const std::string& image);
    void addProgress(engine::Node* row, engine::Node* button, int currentDays, int unlockDays);
    void moveRings(engine::Node* button);
    // Runs the steps one after the other on the view, each after its delay.
    void runSteps(std::initializer_list<std::pair<float, void (BadgeView::*)()>> steps);

    BadgeModel* model = nullptr;
    BadgeController* controller = nullptr;
    std::map<int, engine::MenuItemSprite*> rows;
    std::map<int, engine::MenuItemSprite*> buttons;
    std::map<int, std::string> pictures;
    engine::ui::ScrollView* list = nullptr;
    int badgeCount = 0;
    int shownBadgeId = 0;
    int shownBadgeDays = 0;
    _BadgeData animatedBadge;
    engine::ParticleSystemQuad* rings = nullptr;
    engine::ParticleSystemQuad* starBurst = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* settingsButton = nullptr;
    engine::Node* coinPlate = nullptr;
    float pictureScaleX = 1, pictureScaleY = 1;
    float insetTop = 0, insetExtra = 0, spacerScale = 1;
    float backHeight = 0;
};
