#pragma once
// A menu entry: enabled / selected state and a callback run by activate(). Anchor (0.5, 0.5), cascading
// colour and opacity to its images.
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using ccMenuCallback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(const ccMenuCallback& callback);

    // Runs the callback when enabled. Subclasses may run it later (a bounce first).
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }

    MenuItem();
    ~MenuItem() override;

protected:
    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

}  // namespace engine
