/*
 * Reads the answers of the login, daily puzzle and command requests out of the JSON document the
 * base op has parsed. The two command readers share one filter and differ only in the kind they
 * keep; the puzzle is left to DailyPuzzleManager.
 */
#include "server/NetworkOps.h"

#include "data/StoredNumber.h"
#include "play/DailyPuzzleManager.h"

namespace {

// The entries of the answer's "commands" list of one kind. Every member read must have the type the server
// sends; an entry where one is missing or of another type is skipped.
bool readCommands(const rapidjson::Value& answer, const char* kind, std::vector<_UserGlobalCommand>& commands) {
    const rapidjson::Value* list = serverjson::Member(answer, "commands");
    if (!list || !list->IsArray() || list->Empty()) return false;
    bool appended = false;
    for (const rapidjson::Value& entry : list->GetArray()) {
        std::string type, cmdType, quantity;
        _UserGlobalCommand command;
        const rapidjson::Value* id = serverjson::Member(entry, "cmdId");
        // The id must be a JSON integer, while type and quantity come as text: "cmdId": 7 passes,
        // "cmdId": "7" skips the entry. The IsInt test has to precede GetInt below.
        if (!serverjson::StringMember(entry, "type", type) || type != kind || !id || !id->IsInt() ||
            !serverjson::StringMember(entry, "cmdType", cmdType) ||
            !serverjson::StringMember(entry, "quantity", quantity) ||
            !serverjson::StringMember(entry, "reason", command.reason) ||
            !serverjson::StringMember(entry, "executeon", command.executeon))
            continue;
        command.cmdId = id->GetInt();
        command.cmdType = ReadStoredNumber(cmdType);
        command.quantity = ReadStoredNumber(quantity);
        const rapidjson::Value* data = serverjson::Member(entry, "data");
        // Optional and of any JSON type, unlike the members above; a missing or null "data" does
        // not drop the entry.
        if (data && !data->IsNull()) command.data = serverjson::Write(*data);
        commands.push_back(std::move(command));
        appended = true;
    }
    // False also for a list whose entries were all skipped. What the caller's vector held before
    // stays in it.
    return appended;
}

}  // namespace

int LoginOp::GetLoginReturnType() const {
    std::string type;
    if (!serverjson::StringMember(GetAnswer(), "type", type)) return 2;
    return ReadStoredNumber(type);
}

bool GetDailyPuzzleDataOp::getDailyPuzzleData(_GameData& out) const {
    return DailyPuzzleManager::ReadDailyPuzzleAnswer(GetAnswer(), out);
}

bool GetUserCommandsOp::GetUserCommand(std::vector<_UserGlobalCommand>& commands) const {
    return readCommands(GetAnswer(), "userCmd", commands);
}

bool GetGlobalCommandsOp::GetGlobalCommand(std::vector<_UserGlobalCommand>& commands) const {
    return readCommands(GetAnswer(), "globalCmd", commands);
}
