#pragma once
// A piece of work that must not run inside its caller's own call: queued on ProcessingManager, run once on the
// next tick of the command queue and then destroyed by it.
class IBaseCommand {
public:
    virtual ~IBaseCommand() = default;
    // The queue ignores the result.
    virtual bool Execute() = 0;
};
