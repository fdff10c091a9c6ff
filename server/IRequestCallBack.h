#pragma once
// Receiver of server answers, called on the main thread when a request's answer was handled.

class BaseNetworkOp;

class IRequestCallBack {
public:
    virtual ~IRequestCallBack() = default;
    virtual void Callback(BaseNetworkOp* op, const void* userData) = 0;
};
