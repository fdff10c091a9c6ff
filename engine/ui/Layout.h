#pragma once
// A widget container with absolute positions, an optional solid background and optional rectangle clipping.
// Layout work of subclasses (lists) is deferred: requestDoLayout() marks it, the next visit runs it,
// forceDoLayout() runs it at once.
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();

    void setBackGroundColorType(BackGroundColorType type) { _backGroundColorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _backGroundColorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundColorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }

    // Children are drawn only inside the content rect, and touches outside it do not reach widget children.
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    bool clipsChildren() const override { return _clippingEnabled; }

    void requestDoLayout() { _doLayoutDirty = true; }
    void forceDoLayout();
    bool isLayoutDirty() const { return _doLayoutDirty; }

    void visit(DrawList& list, const AffineTransform& parentTransform) override;
    void draw(DrawList& list, const AffineTransform& transform) override;

protected:
    // Places the children; absolute layouts leave them where they are.
    virtual void doLayout() {}
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    BackGroundColorType _backGroundColorType = BackGroundColorType::NONE;
    Color3B _backGroundColor = Color3B::WHITE;
    uint8_t _backGroundColorOpacity = 255;
    bool _clippingEnabled = false;
    bool _doLayoutDirty = true;
};

}  // namespace engine::ui
