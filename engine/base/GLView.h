#pragma once
// The view: frame size (pixels), design resolution with the NO_BORDER policy, and the renderer of the frame's
// draw list. Backends install a factory so that GLView::create builds their kind of view.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class DrawList;

enum class ResolutionPolicy { NO_BORDER };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& name)>;
    // A view of the backend's configured frame size (autoreleased).
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);
    // nullptr restores the plain view (no pixels) of the default frame size.
    static void setFactory(Factory factory);
    static void setDefaultFrameSize(const Size& frameSize);
    static Size getDefaultFrameSize();
    // Applied only by an OpenGL renderer; kept for it.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    bool initWithFrameSize(const std::string& name, const Size& frameSize);
    const std::string& getViewName() const { return _name; }
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(const Size& frameSize);

    // NO_BORDER: scale = max(frameW / designW, frameH / designH); visible size = frame / scale.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return _designSize.width > 0 && _designSize.height > 0; }
    // The design size, or the frame size before a design resolution exists.
    Size getDesignResolutionSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Frame pixels (origin top-left, y down) to world (design units, y up), and back.
    Vec2 convertFrameToWorld(const Vec2& frame) const;
    Vec2 convertWorldToFrame(const Vec2& world) const;

    // Renders the frame's draw list (the plain and headless views draw nothing).
    virtual void render(const DrawList& list) {}
    virtual void end() {}
    virtual bool isOpenGLReady() const { return true; }

protected:
    GLView() = default;

private:
    void updateScale();
    std::string _name;
    Size _frameSize;
    Size _designSize;
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace engine
