#pragma once
// The request layer's tests: a receiver that records every call, and answers handed to an op as the transport
// would hand them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/BaseNetworkOp.h"

namespace servertest {

struct Call {
    int32_t typeCode, status;
    uint32_t httpCode;
    bool error, pending;
    std::string userData;
    const void* userDataPointer;
};

class RecordingReceiver : public IRequestCallBack {
public:
    void Callback(BaseNetworkOp* op, const void* userData) override {
        calls.push_back({op->GetTypeCode(), op->GetStatus(), op->GetHttpCode(), op->HasError(),
                         op->GetRequestId() != 0, op->GetUserData(), userData});
        if (userData) {
            EXPECT_EQ(*static_cast<const std::string*>(userData), op->GetUserData());
        }
    }
    std::vector<Call> calls;
};

// Hands an answer to the op as the transport does; the op is gone afterwards.
inline void deliver(BaseNetworkOp* op, uint32_t code, const std::string& body) {
    std::vector<char> bytes(body.begin(), body.end());
    op->HandleWebResponse(nullptr, "https://api.test/", code, &bytes, nullptr);
}

}  // namespace servertest
