#pragma once
// Draws its children only where its stencil (a node that is itself never shown) covers, or only where it does
// not when inverted. Drawing only: hit tests of menus inside are not clipped.
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    ClippingNode() = default;
    ~ClippingNode() override;
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);  // retained; drawn with the clipping node's transform
    Node* getStencil() const { return _stencil; }
    // Stencil pixels count where their alpha exceeds the threshold; 1 (the default) counts every drawn pixel.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawList& list, const AffineTransform& parentTransform) override;

private:
    Node* _stencil = nullptr;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace engine
