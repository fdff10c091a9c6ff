#pragma once
// The three popup bases. All dim the screen, swallow every touch while shown (hidden popups claim nothing),
// pop in with a short scale and close through ViewManager when closing is allowed. BasePopupView has a frame
// chosen by style and a close button, BaseSmallPopupView the small frame and a close button, and
// BaseBlankPopupView neither.
#include <algorithm>

#include "core/BaseView.h"
#include "core/Enums.h"

namespace engine {
class Event;
class MenuItem;
class Touch;
}  // namespace engine

class PopupViewBase : public BaseView {
public:
    void setPopupType(int type) { _popupType = type; }
    void setCanClosePopup(bool canClose) { _canClose = canClose; }
    bool getCanClosePopup() const { return _canClose; }
    void PauseResumeEventLoop(bool blocked) { _touchesBlocked = blocked; }
    bool areTouchesBlocked() const { return _touchesBlocked; }
    void menuCallbackBlank(engine::Ref*) {}

    void LoadDataInUI() override { _touchesBlocked = false; }
    void Initialize() override;
    void Cleanup() override;
    void ClosePopup() override;

    virtual bool onTouchBeganDerived(engine::Touch*, engine::Event*) { return true; }
    virtual void onTouchMovedDerived(engine::Touch*, engine::Event*) {}
    virtual void onTouchEndedDerived(engine::Touch*, engine::Event*) {}
    virtual void onTouchCancelledDerived(engine::Touch*, engine::Event*) {}

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::Sprite* getFrame() const { return _frame; }
    engine::Sprite* getCloseButton() const { return _closeButton; }
    // Shows or hides the close button as a whole: a hidden one takes no taps and shows no pressed picture.
    void setCloseButtonShown(bool shown);
    bool isCloseButtonShown() const;
    const engine::Size& getFrameSize() const { return _frameSize; }
    // How far in from a frame picture's edge its plate begins: the drawn rim, outline and shadow take this part of
    // the smaller side. What stands nearer the edge sits on the border.
    static constexpr float kFrameRim = 0.05f;
    static float frameRim(const engine::Size& frame) { return kFrameRim * std::min(frame.width, frame.height); }
    // A centre height on the frame no higher than leaves a widget of `half` its height clear of the top rim, and
    // one no lower than leaves it clear of the bottom rim.
    float belowTopRim(float y, float half) const { return std::min(y, _frameSize.height - frameRim(_frameSize) - half); }
    float aboveBottomRim(float y, float half) const { return std::max(y, frameRim(_frameSize) + half); }

protected:
    // Dim layer of the given alpha, hidden popup with its touch listener; the framed bases add frame and button.
    bool initBlank(uint8_t dimAlpha);
    bool initFramed(const char* framePicture, const char* closePicture);
    void addTouchListener();

    int _popupType = 10;
    bool _touchesBlocked = true;
    bool _canClose = true;
    engine::Size _visibleSize;
    engine::Size _windowSize;
    engine::Size _frameSize;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _closeButton = nullptr;
    engine::MenuItem* _closeItem = nullptr;
};

class BasePopupView : public PopupViewBase {
public:
    bool init() override;
    int getPopupviewType() override { return _popupType; }

protected:
    // 0 settings frame, 1 and 4 dictionary frame, 2 bonus-words frame, 3 message frame with the small close button.
    int _frameStyle = 0;
};

class BaseSmallPopupView : public PopupViewBase {
public:
    bool init() override;
    int getPopupviewType() override { return _popupType; }
};

class BaseBlankPopupView : public PopupViewBase {
public:
    bool init() override;
};
