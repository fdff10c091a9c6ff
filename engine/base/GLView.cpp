/*
 * Maps between the frame in pixels (y down) and the world in design units (y up), and creates
 * views through a replaceable factory. Changing the frame or design size recomputes one uniform
 * scale, from which the visible area and both conversions follow.
 */
#include "engine/base/GLView.h"

#include <algorithm>

namespace engine {
namespace {
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
Size& defaultFrameSize() {
    static Size size{1080, 1920};
    return size;
}
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& name) {
    // An installed factory decides everything, so the default frame size is not consulted here.
    if (factory()) return factory()(name);
    return createWithFrameSize(name, defaultFrameSize());
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    auto* view = new (std::nothrow) GLView();
    if (view && view->initWithFrameSize(name, frameSize)) {
        // The caller gets no reference of its own and must retain the view to keep it past the
        // next pool drain, as Director::setOpenGLView does.
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

void GLView::setFactory(Factory f) { factory() = std::move(f); }
void GLView::setDefaultFrameSize(const Size& frameSize) { defaultFrameSize() = frameSize; }
Size GLView::getDefaultFrameSize() { return defaultFrameSize(); }
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

bool GLView::initWithFrameSize(const std::string& name, const Size& frameSize) {
    _name = name;
    _frameSize = frameSize;
    updateScale();
    return frameSize.width > 0 && frameSize.height > 0;
}

void GLView::setFrameSize(const Size& frameSize) {
    _frameSize = frameSize;
    updateScale();
}

// The policy is ignored: whichever is passed, the design area is scaled to cover the frame.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    _designSize = Size(width, height);
    updateScale();
}

void GLView::updateScale() {
    // The larger ratio covers the frame and crops the other axis. Frame 1080x1920 with design
    // 640x960 gives max(1.6875, 2) = 2.
    if (hasDesignResolution() && _frameSize.width > 0 && _frameSize.height > 0)
        _scaleX = _scaleY = std::max(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
    else
        _scaleX = _scaleY = 1;
}

Size GLView::getDesignResolutionSize() const { return hasDesignResolution() ? _designSize : _frameSize; }

Size GLView::getVisibleSize() const {
    if (!hasDesignResolution()) return _frameSize;
    return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
}

Vec2 GLView::getVisibleOrigin() const {
    if (!hasDesignResolution()) return Vec2::ZERO;
    Size visible = getVisibleSize();
    // Half the cropped width or height: with that example 540x960 is visible, so the origin is
    // (50, 0).
    return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
}

Vec2 GLView::convertFrameToWorld(const Vec2& frame) const {
    const Size design = getDesignResolutionSize();
    // Zero or negative, as the scaled design is at least as large as the frame. In the example it
    // is (1080 - 1280) / 2 = -100, so the frame's top left corner (0, 0) becomes world (50, 960).
    const float offsetX = (_frameSize.width - design.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - design.height * _scaleY) / 2;
    return {(frame.x - offsetX) / _scaleX, (_frameSize.height - frame.y - offsetY) / _scaleY};
}

Vec2 GLView::convertWorldToFrame(const Vec2& world) const {
    const Size design = getDesignResolutionSize();
    const float offsetX = (_frameSize.width - design.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - design.height * _scaleY) / 2;
    // Exact inverse of convertFrameToWorld apart from rounding: (50, 960) goes back to (0, 0).
    return {world.x * _scaleX + offsetX, _frameSize.height - offsetY - world.y * _scaleY};
}

}  // namespace engine
