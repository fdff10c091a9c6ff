/*
 * Draws the stencil and then the node's children between three markers in the draw list, which
 * tell the renderer what to use as mask and what to clip. The stencil is held by reference but is
 * not a child, so enter, exit and cleanup are forwarded to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/DrawList.h"

namespace engine {

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) return static_cast<ClippingNode*>(node->autorelease());
    delete node;
    return nullptr;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // The new stencil is retained before the old one is released, in case the old one holds its
    // last reference.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(DrawList& list, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!_stencil) {
        Node::visit(list, parentTransform);
        return;
    }
    list.beginStencil();
    // The stencil lives in this node's space, so the node's own transform is added here;
    // Node::visit below takes the parent's.
    _stencil->visit(list, parentTransform.concat(getNodeToParentTransform()));
    list.beginStencilContent(_alphaThreshold, _inverted);
    Node::visit(list, parentTransform);
    list.endStencil();
}

}  // namespace engine
