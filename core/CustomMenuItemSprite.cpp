#include "core/CustomMenuItemSprite.h"

#include <new>

#include "core/AudioManager.h"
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

void CustomMenuItemSprite::activate() {
    if (!_enabled || !_callback) return;
    if (_clickSound) AudioManager::getInstance()->PlayClick1();
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
                                        engine::CallFunc::create([this] { onPeformedUserActions(); })}));
}

void CustomMenuItemSprite::onPeformedUserActions() { engine::MenuItemSprite::activate(); }
