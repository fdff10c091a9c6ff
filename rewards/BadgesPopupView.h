#pragma once
// The badge popup (popup 32): one badge's picture and name under a title, celebrated with fireworks and confetti
// when it was just won, and a button that shares a capture of the screen. The badge to show arrives with
// EventShowBadge just before the popup opens.
#include <string>

#include "core/BasePopupView.h"

namespace engine {
class Label;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

class EventShowBadge;

class BadgesPopupView : public BasePopupView {
public:
    BadgesPopupView();
    ~BadgesPopupView() override;
    bool init() override;
    void LoadDataInUI() override;
    void Cleanup() override;

    void OnShowBadge(EventShowBadge* event);
    // Starts the celebration exactly as an opening after a new badge does.
    void OnShowNewBadge();
    void OnShowBadgeFireworks(float);
    void OnShowBadgeConfettis(float);
    void onStopConfetti(float);
    void menuCallbackNativeShare(engine::Ref* sender);
    // Does nothing.
    void menuCallbackBlank(engine::Ref*) {}
    void onTakeSnapShot(float);
    void afterScreenShotCaptured(bool ok, std::string path);
    void menuCallFBShare(engine::Ref* sender);

    int getBadgeId() const { return badgeId; }
    bool isNewBadge() const { return newBadge; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Sprite* getPicture() const { return picture; }
    engine::Node* getShareButton() const { return shareButton; }
    engine::ParticleSystemQuad* getShine() const { return shine; }
    engine::ParticleSystemQuad* getFirework(int i) const { return fireworks[i]; }
    engine::ParticleSystemQuad* getConfetti(int i) const { return confetti[i]; }
    const std::string& getSharePicturePath() const { return sharePicturePath; }

private:
    void layOut();

    int badgeId = 1;
    bool newBadge = false;
    engine::Label* titleLabel = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Node* shareButton = nullptr;
    engine::ParticleSystemQuad* shine = nullptr;
    engine::ParticleSystemQuad* confetti[2] = {nullptr, nullptr};
    engine::ParticleSystemQuad* fireworks[2] = {nullptr, nullptr};
    std::string sharePicturePath;
};
