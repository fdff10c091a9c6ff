/*
 * Gives views a common life: init builds the layer, Initialize runs the data and animation hooks
 * and then shows it, and Cleanup ends what the showing started and hides it. A task mark divides
 * one showing from the next, so that leaving a view stops only what was armed since the mark.
 * BaseScene keeps the layer but replaces showing and hiding with a plain change of visibility.
 */
#include "core/BaseView.h"

#include <new>

#include "core/CustomMenuItemSprite.h"
#include "core/GlobalSettingManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

const engine::Color4B colorBG(88, 73, 2, 255);

BaseScene* BaseScene::baseLayer = nullptr;

// Only a default: a subclass may change the colour until init uses it.
BaseView::BaseView() : _backgroundColor(colorBG) {}

BaseView::~BaseView() = default;

bool BaseView::init() {
    if (!initWithColor(_backgroundColor)) return false;
    if (_hasBackground) {
        _background = engine::Sprite::create("BG2.jpg");
        // A missing picture does not fail the init; _background then stays null, and its users
        // test for that.
        if (_background) {
            addChild(_background, 0, 9);
            float scaleX = 1.2f, scaleY = 1.2f;
            GlobalSettingManager::getInstance()->GetBGScaleRes(scaleX, scaleY);
            _background->setScale(scaleX, scaleY);
            engine::Size window = engine::Director::getInstance()->getWinSize();
            _background->setPosition(engine::Vec2(window.width / 2, window.height / 2));
        }
    }
    return true;
}

void BaseView::SetBackgroundPicture(const std::string& file) {
    if (!_background) return;
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) _background->setTexture(texture);
}

void BaseView::Initialize() {
    if (!_tasksMarked) {
        _tasksMark = markTasks();
        _tasksMarked = true;
    }
    _shown = true;
    LoadDataInUI();
    UpdateDataInUI();
    AnimateUIElements();
    setVisible(true);
}

void BaseView::ShowSublevelBackground(const std::string& picture, int sublevel) {
    if (_background) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture))
            _background->setTexture(texture);
    }
    // The stored sublevel starts at -1, so a first call with 0 takes the replacing path and a
    // second call with 0 only restarts. The picture above is changed in both cases.
    if (sublevel == _particleSublevel) {
        StartBackgroundParticles();
        return;
    }
    RemoveBackgroundParticles();
    LoadBackgroundParticles(sublevel);
    _particleSublevel = sublevel;
}

void BaseView::Cleanup() {
    // Cleared first, so hooks and cancel handlers that run during the ending already see the view
    // as left.
    _shown = false;
    EndShownTasks();
    setVisible(false);
}

void BaseView::EndShownTasks() {
    // First the touches, while the view is whole: their cancel path clears what a swipe or a press showed.
    engine::Director::getInstance()->getEventDispatcher()->cancelTouchesForTarget(this, true);
    DropPendingTaps(this);
    UnLoadUITasks();
    if (_tasksMarked && !KeepsTasksWhenLeft()) stopTasksSince(_tasksMark, true);
    // Marked anew even when the tasks were kept, so tasks that outlive this showing are not
    // stopped by a later one's end.
    _tasksMark = markTasks();
    _tasksMarked = true;
}

engine::Scene* BaseScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* layer = new (std::nothrow) BaseScene();
    if (layer && !layer->init()) {
        delete layer;
        layer = nullptr;
    }
    // Stored also when it is null: after a failed init the scene is still returned, but without a
    // root layer.
    baseLayer = layer;
    if (layer) {
        scene->addChild(layer, 0, 10);
        layer->release();  // the scene holds it now
    }
    return scene;
}

bool BaseScene::init() {
    if (!BaseView::init()) return false;
    setVisible(false);
    return true;
}

// The base version is not called, so the hooks do not run and IsShown stays false for the root
// layer.
void BaseScene::Initialize() { setVisible(true); }

void BaseScene::Cleanup() {
    engine::log("In method BaseScene::Cleanup");
    setVisible(false);
}
