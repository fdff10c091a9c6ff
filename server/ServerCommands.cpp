/*
 * Carries out commands that come as rows, either loaded from the local store by Initialize or
 * delivered by a fetch. Both routes end in queueOne, which notes the id in the manager's _queued
 * map and hands a command object to ProcessingManager. Execute later applies the effect and marks
 * the row completed. The user and global sides share the templates but keep separate maps, so
 * equal ids on the two sides do not block each other.
 */
#include "server/ServerCommands.h"

#include <string>

#include "core/GlobalSettingManager.h"
#include "core/ProcessingManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "server/NetworkOps.h"
#include "server/SendServerCommands.h"
#include "server/ServerJson.h"

namespace {

enum { kUserAdsOn = 2, kUserAdsOff = 3, kUserCreditCoins = 4, kGlobalChangeSublevel = 201 };
// Status values that tell which manager queued a command. They are set only after a fetched row
// was inserted.
enum { kQueuedByUser = 1, kQueuedByGlobal = 2 };
// Board sizes a puzzle can have; anything else would build a grid the game cannot show (or hold).
constexpr int kMinBoardSide = 1, kMaxBoardSide = 12;

// Queues each pending row not queued before in this run, oldest id first (the map is ordered by id).
template <class Command>
void queueOne(std::map<int, _UserGlobalCommand>& queued, _UserGlobalCommand& command, int status) {
    // Set before the two copies below are made, so the map entry and the queued command both carry
    // it.
    command.status = status;
    queued[command.cmdId] = command;
    // The new object is handed over here; nothing in this file deletes it.
    ProcessingManager::getInstance()->AddCommand(new Command(command));
}

template <class Command>
void queuePending(std::map<int, _UserGlobalCommand>& pending, std::map<int, _UserGlobalCommand>& queued, int status) {
    for (auto& entry : pending) {
        // A row stays pending until its command has executed, so a second load can return it
        // again. With 3 and 5 pending and 3 already queued, only 5 is added; without this test a
        // coin credit waiting in the queue would be paid twice.
        if (queued.count(entry.first)) continue;
        queueOne<Command>(queued, entry.second, status);
    }
}

// The answer of the manager's own fetch, and a successful one.
bool fetched(BaseNetworkOp* op, int typeCode) {
    // The type code is tested because the callbacks downcast the operation right after this
    // returns true; a null operation counts as not fetched.
    return op && op->GetTypeCode() == typeCode && op->GetStatus() == BaseNetworkOp::STATUS_SUCCESS;
}

// Stores, in list order, each command whose id has no row yet (completed or not) and queues it.
template <class Command>
void saveNew(std::vector<_UserGlobalCommand>& commands, std::map<int, _UserGlobalCommand>& queued, int status,
             bool (LocalDBManager::*exists)(int), bool (LocalDBManager::*insert)(_UserGlobalCommand&)) {
    LocalDBManager* store = LocalDBManager::getInstance();
    for (_UserGlobalCommand& command : commands) {
        // Completed rows count as existing, so a command the server sends again is not run again.
        // An id listed twice in one answer is also caught, because the first copy has been
        // inserted by then.
        if ((store->*exists)(command.cmdId)) continue;
        // Not stored, not run: it would mark a row that does not exist, and come again with the next fetch.
        if (!(store->*insert)(command)) continue;
        queueOne<Command>(queued, command, status);
    }
}

}  // namespace

// The result reports a coin credit only; switching ads returns false even though it took effect.
bool UserCommands::Execute() {
    bool credited = false;
    switch (_command.cmdType) {
        case kUserAdsOn:
        case kUserAdsOff: {
            bool enabled = _command.cmdType == kUserAdsOn;
            // The running game and the stored setting are changed together, so the choice also
            // holds after a restart.
            GlobalSettingManager::getInstance()->SetAdsEnabled(enabled);
            LocalDBManager::getInstance()->setAdsEnabled(enabled);
            break;
        }
        case kUserCreditCoins:
            credited = EconomyManager::getInstance()->IncrementCoins(_command.quantity, false);
            // A refused credit skips both the event and the toast, so the player is not told of
            // coins that were not added. A quantity of 50 gives the text "50 Coins have been
            // credited".
            if (credited) {
                std::string title = "User Refer Reward ";
                std::string message = std::to_string(_command.quantity) + " Coins have been credited";
                EventEconomyChanged changed(ECONOMY_CHANGED_USER_COMMAND, title, message);
                EventManager::FireEvent(changed);
                GlobalSettingManager::getInstance()->ShowToastMessage(title, message);
            }
            break;
        default:
            break;
    }
    // Done in every case: a command that had no effect is not retried.
    LocalDBManager::getInstance()->setUserCommandComplete(_command);
    SendServerCommands::getInstance()->SendMarkUserCommand(_command);
    return credited;
}

// The row is completed even when ChangeSublevel rejects its data, so malformed data is not tried
// again on later runs.
bool GlobalCommands::Execute() {
    if (_command.cmdType == kGlobalChangeSublevel) ChangeSublevel();
    LocalDBManager::getInstance()->setGlobalCommandComplete(_command);
    return false;
}

// Every check comes before the single write at the end, so an early return leaves the sublevel's
// stored data as it was.
void GlobalCommands::ChangeSublevel() {
    if (_command.data.empty()) return;
    rapidjson::Document document;
    // The root must be an object before FindMember is called: on an array or a number RapidJSON's
    // check would stop the program.
    if (!serverjson::Parse(_command.data, document) || !document.IsObject()) return;
    static const char* const kMembers[] = {"level",     "sublevel",  "word",         "listofwords",
                                           "numofrows", "numofcols", "numberofwords"};
    // Every member is read as text; one of another JSON type rejects the command like a missing one.
    for (const char* member : kMembers) {
        auto found = document.FindMember(member);
        if (found == document.MemberEnd() || !found->value.IsString()) return;
    }
    // The result of StringMember can be ignored here, since the loop above has proved that each
    // member exists and is a string.
    auto text = [&document](const char* member) {
        std::string value;
        serverjson::StringMember(document, member, value);
        return value;
    };
    _SublevelGameData sublevel;
    sublevel.level = text("level");
    sublevel.sublevel = text("sublevel");
    sublevel.word = text("word");
    sublevel.listofwords = text("listofwords");
    sublevel.numofrows = ReadStoredNumber(text("numofrows"));
    sublevel.numofcols = ReadStoredNumber(text("numofcols"));
    sublevel.numberofwords = ReadStoredNumber(text("numberofwords"));
    auto side = [](int32_t n) { return n >= kMinBoardSide && n <= kMaxBoardSide; };
    // Both bounds are inclusive: 12 rows by 1 column passes, while 0 or 13 on either side drops
    // the whole change.
    if (!side(sublevel.numofrows) || !side(sublevel.numofcols) || sublevel.numberofwords < 1) return;
    LocalDBManager::getInstance()->modifySublevelData(sublevel);
}

UserCommandsManager* UserCommandsManager::ptrInstance = nullptr;

UserCommandsManager* UserCommandsManager::getInstance() {
    if (!ptrInstance) ptrInstance = new UserCommandsManager();
    return ptrInstance;
}

// The _queued map goes with the instance, so the next one starts empty and may queue rows that are
// still pending.
void UserCommandsManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void UserCommandsManager::AddPendingCommandToProcessingLoop() {
    std::map<int, _UserGlobalCommand> pending;
    // A failed load queues nothing and leaves _queued unchanged, so a later call can try again.
    if (!LocalDBManager::getInstance()->getUserCommandFromDB(pending)) return;
    queuePending<UserCommands>(pending, _queued, kQueuedByUser);
}

GlobalCommandsManager* GlobalCommandsManager::ptrInstance = nullptr;

GlobalCommandsManager* GlobalCommandsManager::getInstance() {
    if (!ptrInstance) ptrInstance = new GlobalCommandsManager();
    return ptrInstance;
}

void GlobalCommandsManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void GlobalCommandsManager::AddPendingCommandToProcessingLoop() {
    std::map<int, _UserGlobalCommand> pending;
    if (!LocalDBManager::getInstance()->getGlobalCommandFromDB(pending)) return;
    queuePending<GlobalCommands>(pending, _queued, kQueuedByGlobal);
}

void UserCommandsManager::Callback(BaseNetworkOp* op, const void*) {
    std::vector<_UserGlobalCommand> commands;
    // The order of the two conditions matters: the cast is valid only once fetched has confirmed
    // the type code.
    if (fetched(op, OP_GET_USER_CMDS) && static_cast<GetUserCommandsOp*>(op)->GetUserCommand(commands))
        SaveNewUserCommandInDB(commands);
}

void UserCommandsManager::SaveNewUserCommandInDB(std::vector<_UserGlobalCommand>& commands) {
    // The member pointers bind the shared routine to the user table's check and insert; both must
    // refer to the same table, or known ids would not be recognised.
    saveNew<UserCommands>(commands, _queued, kQueuedByUser, &LocalDBManager::checkUserCommandExist,
                          &LocalDBManager::insertUserCommand);
}

void GlobalCommandsManager::Callback(BaseNetworkOp* op, const void*) {
    std::vector<_UserGlobalCommand> commands;
    if (fetched(op, OP_GET_GLOBAL_CMDS) && static_cast<GetGlobalCommandsOp*>(op)->GetGlobalCommand(commands))
        SaveNewGlobalCommandInDB(commands);
}

void GlobalCommandsManager::SaveNewGlobalCommandInDB(std::vector<_UserGlobalCommand>& commands) {
    saveNew<GlobalCommands>(commands, _queued, kQueuedByGlobal, &LocalDBManager::checkGlobalCommandExist,
                            &LocalDBManager::insertGlobalCommand);
}
