/*
 * Turns a tap into a short bounce and holds the callback back until the bounce ends. activate()
 * starts a tagged action whose last step checks that the item's view is still current before the
 * base class runs the callback. The tag is the only record of a waiting tap, so asking for one and
 * cancelling it both go through the tag.
 */
#include "core/CustomMenuItemSprite.h"

#include <new>

#include "core/AudioManager.h"
#include "core/ViewManager.h"
#include "engine/actions/Action.h"

CustomMenuItemSprite* CustomMenuItemSprite::create(engine::Node* normal, engine::Node* selected,
                                                   engine::Node* disabled,
                                                   const engine::MenuItem::ccMenuCallback& callback,
                                                   bool clickSound) {
    auto* item = new (std::nothrow) CustomMenuItemSprite();
    if (item && item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->_clickSound = clickSound;
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

namespace {
constexpr int kBounceTag = 0x7a9b;  // the bounce that carries a tap's callback
}  // namespace

void CustomMenuItemSprite::activate() {
    if (!_enabled || !_callback) return;
    if (_clickSound) AudioManager::getInstance()->PlayClick1();
    engine::Action* bounce =
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::CallFunc::create([this] { onPeformedUserActions(); })});
    bounce->setTag(kBounceTag);
    runAction(bounce);
}

void CustomMenuItemSprite::onPeformedUserActions() {
    if (!ViewManager::GetInstance()->IsActingView(this)) return;
    // Calls the base activate(), since the override would only start another bounce.
    engine::MenuItemSprite::activate();
}

bool CustomMenuItemSprite::isTapPending() const { return getActionByTag(kBounceTag) != nullptr; }

void CustomMenuItemSprite::dropPendingTap() {
    if (!isTapPending()) return;
    stopAllActionsByTag(kBounceTag);
    // The bounce may stop anywhere between 1 and 1.2, so the scale is put back.
    setScale(1.0f);
}

void DropPendingTaps(engine::Node* root) {
    if (!root) return;
    if (auto* item = dynamic_cast<CustomMenuItemSprite*>(root)) item->dropPendingTap();
    // Walks a copy, so a change to the child list cannot upset the loop.
    engine::Vector<engine::Node*> children(root->getChildren());
    for (engine::Node* child : children) DropPendingTaps(child);
}
