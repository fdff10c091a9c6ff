#pragma once
// One server request and its answer: the op sends its request in Execute, judges the answer into a status, calls
// its receiver where the rules say so and then destroys itself. It owns itself from Execute on.
// All state lives here; the request classes add only their endpoint and their answer readers.
#include <cstdint>
#include <string>
#include <vector>

#include "server/IRequestCallBack.h"
#include "server/ServerJson.h"
#include "server/WebRequest.h"

class BaseNetworkOp : public WebRequest::IResponseHandler {
public:
    enum Status : int32_t {
        STATUS_NO_ANSWER = 0,     // also after an answer carrying an "error_code" text
        STATUS_SUCCESS = 1,       // HTTP 200 with a JSON object without an "error_code" text
        STATUS_BAD_REQUEST = 2,   // HTTP 400
        STATUS_NOT_AN_OBJECT = 4, // HTTP 200 whose body is no JSON object
        STATUS_CANCELLED = 5,     // the cancel code, or destroyed while pending
    };
    static constexpr uint32_t kCancelCode = 0xDEADBEEFu;

    void HandleWebResponse(const void* userData, const char* url, uint32_t code, std::vector<char>* body,
                           engine::network::HttpResponse* response) override;
    void HandleDroppedRequest() override;
    // While a request is pending: reports status 5 to the receiver.
    ~BaseNetworkOp() override;
    // Sends the request and returns its id; 0 when nothing was sent (no valid API address).
    virtual uint32_t Execute() = 0;

    uint32_t GetRequestId() const { return requestId; }
    IRequestCallBack* GetReceiver() const { return receiver; }
    const std::string& GetUserData() const { return userData; }
    int32_t GetStatus() const { return status; }
    uint32_t GetHttpCode() const { return httpCode; }
    int32_t GetFailureCount() const { return failureCount; }
    bool HasError() const { return errorFlag; }
    const rapidjson::Document& GetAnswer() const { return answer; }
    const std::string& GetAnswerUrl() const { return answerUrl; }
    const char* GetOpName() const { return opName; }
    int32_t GetTypeCode() const { return typeCode; }
    const std::vector<char>& GetBody() const { return body; }
    const std::string& GetPathId() const { return pathId; }
    // The answer asks the client to restore from its "update" block: "updateClient" is an integer other than 0.
    bool GetClientUpdate() const;

    // Ops alive in the process (for tests: every op is destroyed once its answer was handled).
    static int LiveCount();

protected:
    enum class Method { Post, Put };
    BaseNetworkOp(const char* name, int32_t code, std::string body, IRequestCallBack* receiver, std::string userData,
                  std::string pathId = {});
    // Sends the body to the API address followed by "api/v1/", the path and, when set, the percent-encoded id.
    uint32_t Send(Method method, const char* path);

private:
    void callReceiver();

    uint32_t requestId = 0;
    IRequestCallBack* receiver;
    std::string userData;  // handed back in Callback as a pointer to this text
    int32_t status = STATUS_NO_ANSWER;
    uint32_t httpCode = 0;
    int32_t failureCount = 0;
    bool errorFlag = false;
    rapidjson::Document answer;
    bool skipParse = false;
    std::string answerUrl;
    const char* opName;
    int32_t typeCode;
    std::vector<char> body;
    std::string pathId;
};
