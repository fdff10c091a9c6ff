/*
 * Carries one request from a body of bytes to a judged answer. Send joins address, path and id and
 * hands the op itself to WebRequest as the response handler; HandleWebResponse later turns the
 * HTTP code and the body into a status. Both handler callbacks end in "delete this", so nothing
 * may touch the op after them. A requestId other than 0 marks the op as pending, which is how the
 * destructor tells a cancelled request from a finished one.
 */
#include "server/BaseNetworkOp.h"

#include "server/NetworkServer.h"
#include "services/GenericUtils.h"

namespace {
int liveOps = 0;
}  // namespace

// The name is kept as a bare pointer, so it must outlive the op, as a string literal does.
BaseNetworkOp::BaseNetworkOp(const char* name, int32_t code, std::string bodyText, IRequestCallBack* receiver,
                             std::string userData, std::string pathId)
    : receiver(receiver),
      userData(std::move(userData)),
      opName(name),
      typeCode(code),
      body(bodyText.begin(), bodyText.end()),
      pathId(std::move(pathId)) {
    ++liveOps;
}

BaseNetworkOp::~BaseNetworkOp() {
    WebRequest::ForgetHandler(this);
    if (requestId != 0) {
        requestId = 0;
        status = STATUS_CANCELLED;
        callReceiver();
    }
    --liveOps;
}

bool BaseNetworkOp::GetClientUpdate() const {
    const rapidjson::Value* update = serverjson::Member(answer, "updateClient");
    return update && update->IsInt64() && update->GetInt64() != 0;
}

int BaseNetworkOp::LiveCount() { return liveOps; }

uint32_t BaseNetworkOp::Send(Method method, const char* path) {
    std::string base = NetworkServer::GetApiBaseAddress();
    if (!NetworkServer::IsValidBaseAddress(base)) return 0;  // fail closed: nothing leaves the device
    std::string url = base + "api/v1/" + path;
    // The PUT paths, such as "userlevel/", already end in a slash, so the id follows directly.
    if (!pathId.empty()) url += GenericUtils::PercentEncode(pathId);
    const char* bytes = body.empty() ? nullptr : body.data();
    auto length = static_cast<int32_t>(body.size());
    requestId = method == Method::Put ? WebRequest::Put(url.c_str(), bytes, length, this, nullptr, nullptr)
                                      : WebRequest::Post(url.c_str(), bytes, length, this, nullptr, nullptr);
    return requestId;
}

void BaseNetworkOp::callReceiver() {
    if (receiver) receiver->Callback(this, &userData);
}

void BaseNetworkOp::HandleWebResponse(const void*, const char* url, uint32_t code, std::vector<char>* answerBody,
                                      engine::network::HttpResponse*) {
    httpCode = code;
    answerUrl = url ? url : "";
    if (code == kCancelCode) {
        status = STATUS_CANCELLED;
        errorFlag = true;
        callReceiver();
    } else if (code == 400) {
        status = STATUS_BAD_REQUEST;
        errorFlag = true;
        callReceiver();
    } else if (code == 200) {
        if (skipParse) {
            if (status == STATUS_SUCCESS) callReceiver();
        } else {
            const char* text = answerBody && !answerBody->empty() ? answerBody->data() : "";
            std::size_t length = answerBody ? answerBody->size() : 0;
            if (serverjson::Parse(text, length, answer) && answer.IsObject()) {
                status = STATUS_SUCCESS;
                const rapidjson::Value* error = serverjson::Member(answer, "error_code");
                // Only a text counts as an error: {"error_code": 5} still reaches the receiver as
                // a success.
                if (error && error->IsString()) {
                    status = STATUS_NO_ANSWER;
                    ++failureCount;
                } else {
                    callReceiver();
                }
            } else {
                status = STATUS_NOT_AN_OBJECT;
            }
        }
    } else {
        ++failureCount;
    }
    // Cleared after the callbacks, which can still read the id, but before the delete, or the
    // destructor would report the finished request as cancelled.
    requestId = 0;
    delete this;
}

void BaseNetworkOp::HandleDroppedRequest() {
    // Never answered: given up without a report to the receiver.
    requestId = 0;
    // With requestId at 0 the destructor makes no cancel report.
    delete this;
}
