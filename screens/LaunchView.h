#pragma once
// The main menu (view 15): points, the running puzzle number on Play, markers for a new daily puzzle, a
// claimable quest and available hearts, and the ways to the puzzles, the daily puzzle, the mini-games, badges,
// quests, settings, invitations and the promotion of another game.
#include <memory>
#include <string>

#include "core/BaseView.h"
#include "engine/base/Vector.h"

namespace engine {
class Action;
class Label;
class Menu;
class MenuItem;
class ParticleSystemQuad;
}  // namespace engine

class LaunchController;
class LaunchModel;
class EventEconomyChanged;
class EventDailyPuzzleAvailable;

class LaunchView : public BaseView {
public:
    LaunchView();
    ~LaunchView() override;

    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override;
    void UnLoadUITasks() override;

    // The values shown: level label, heart markers, points, daily and quest markers.
    void RefreshValues();
    void OnEconomyChanged(EventEconomyChanged* event);
    void OnDailyPuzzleAvailable(EventDailyPuzzleAvailable* event);
    // The particle file of the current month; sets the emitter position (left as given for an unknown month).
    std::string GetScreenParticleEffect(engine::Vec2& position);
    void OnShowInviteParticles(engine::Node* node);
    void PlayPopupSound(engine::Node* node);
    void ScaleDownAnimationElements();

    void menuCallbackInviteFriends(engine::Ref*);
    void menuCallbackBadges(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);
    void menuCallbackGuessWord(engine::Ref*);
    void menuCallbackGuessBird(engine::Ref*);
    void menuCallbackPlay(engine::Ref*);
    void menuCallbackDailyPuzzle(engine::Ref*);
    void menuCallbackMoreApps(engine::Ref*);
    void menuCallbackQuests(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackNewGameMode(engine::Ref*) {}
    void menuCallbackFBConnect(engine::Ref*);
    void menuCallbackOnPlaywithFriends(engine::Ref*);
    void menuCallbackShowSettings(engine::Ref*);
    void menuCallbackLeftNav(engine::Ref*);
    void menuCallbackRightNav(engine::Ref*);

    LaunchController* getController() const { return _controller.get(); }
    LaunchModel* getModel() const { return _model.get(); }
    engine::Label* getPointsLabel() const { return _pointsLabel; }
    engine::Label* getLevelLabel() const { return _levelLabel; }
    engine::Node* getDailyMarker() const { return _dailyMarker; }
    engine::Node* getQuestMarker() const { return _questMarker; }
    engine::Node* getHeartMarker(int index) const { return _heartMarkers[index]; }
    engine::Node* getInviteCoin() const { return _inviteCoin; }
    engine::ParticleSystemQuad* getMonthParticles() const { return _monthParticles; }
    const engine::Vector<engine::Node*>& getPopInElements() const { return _popIn; }
    engine::Menu* getTopMenu() const { return _topMenu; }
    engine::Menu* getGamesMenu() const { return _gamesMenu; }
    engine::Menu* getPlayMenu() const { return _playMenu; }
    engine::Menu* getQuestMenu() const { return _questMenu; }
    engine::Node* getPointsDisplay() const { return _pointsDisplay; }
    engine::Node* getLogo() const { return _logo; }
    bool isInviteAnimationRunning() const { return _inviteRunning; }

private:
    void refreshHeartMarkers();
    void stopInviteCoin();

    std::unique_ptr<LaunchModel> _model;
    std::unique_ptr<LaunchController> _controller;
    engine::Label* _pointsLabel = nullptr;
    engine::Label* _levelLabel = nullptr;
    engine::Node* _dailyMarker = nullptr;
    engine::Node* _questMarker = nullptr;
    engine::Node* _heartMarkers[2] = {nullptr, nullptr};
    engine::Node* _inviteCoin = nullptr;
    engine::Vec2 _inviteCoinHome;
    engine::ParticleSystemQuad* _inviteBurst = nullptr;
    engine::ParticleSystemQuad* _monthParticles = nullptr;
    engine::Vector<engine::Node*> _popIn;
    engine::Menu* _topMenu = nullptr;
    engine::Menu* _gamesMenu = nullptr;
    engine::Menu* _playMenu = nullptr;
    engine::Menu* _questMenu = nullptr;
    engine::Node* _pointsDisplay = nullptr;
    engine::Node* _logo = nullptr;
    bool _inviteRunning = false;
    bool _readyEventPending = true;
    bool _consentShown = false;
};
