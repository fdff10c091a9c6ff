#pragma once
// Receiver of server answers, called on the main thread when a request's answer was handled: status 1 (success),
// 2 (HTTP 400) or 5 (cancelled). The op is valid only during the call; userData points to the op's own copy of
// the caller's user data (a std::string). Receivers are never destroyed through this interface.

class BaseNetworkOp;

class IRequestCallBack {
public:
    virtual void Callback(BaseNetworkOp* op, const void* userData) = 0;

protected:
    virtual ~IRequestCallBack() = default;
};
