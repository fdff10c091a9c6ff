#include "server/ServerCommands.h"


#include <cstdlib>
#include <string>

#include "core/GlobalSettingManager.h"
#include "core/ProcessingManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "server/JsonParse.h"

namespace {

enum { kUserAdsOn = 2, kUserAdsOff = 3, kUserCreditCoins = 4, kGlobalChangeSublevel = 201 };
enum { kQueuedByUser = 1, kQueuedByGlobal = 2 };

// Queues each pending row not queued before in this run, oldest id first (the map is ordered by id).
template <class Command>
void queuePending(std::map<int, _UserGlobalCommand>& pending, std::map<int, _UserGlobalCommand>& queued, int status) {
    for (auto& entry : pending) {
        if (queued.count(entry.first)) continue;
        entry.second.status = status;
        queued[entry.first] = entry.second;
        ProcessingManager::getInstance()->AddCommand(new Command(entry.second));
    }
}

}  // namespace

bool UserCommands::Execute() {
    bool credited = false;
    switch (_command.cmdType) {
        case kUserAdsOn:
        case kUserAdsOff: {
            bool enabled = _command.cmdType == kUserAdsOn;
            GlobalSettingManager::getInstance()->SetAdsEnabled(enabled);
            LocalDBManager::getInstance()->setAdsEnabled(enabled);
            break;
        }
        case kUserCreditCoins:
            credited = EconomyManager::getInstance()->IncrementCoins(_command.quantity, false);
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
    return credited;
}

bool GlobalCommands::Execute() {
    if (_command.cmdType == kGlobalChangeSublevel) ChangeSublevel();
    LocalDBManager::getInstance()->setGlobalCommandComplete(_command);
    return false;
}

void GlobalCommands::ChangeSublevel() {
    if (_command.data.empty()) return;
    nlohmann::json document;
    if (!ParseJson(_command.data, document) || !document.is_object()) return;
    static const char* const kMembers[] = {"level",     "sublevel",  "word",         "listofwords",
                                           "numofrows", "numofcols", "numberofwords"};
    // Every member is read as text; one of another JSON type rejects the command like a missing one.
    for (const char* member : kMembers) {
        auto found = document.find(member);
        if (found == document.end() || !found->is_string()) return;
    }
    auto text = [&document](const char* member) { return document.find(member)->get_ref<const std::string&>(); };
    _SublevelGameData sublevel;
    sublevel.level = text("level");
    sublevel.sublevel = text("sublevel");
    sublevel.word = text("word");
    sublevel.listofwords = text("listofwords");
    sublevel.numofrows = std::atoi(text("numofrows").c_str());
    sublevel.numofcols = std::atoi(text("numofcols").c_str());
    sublevel.numberofwords = std::atoi(text("numberofwords").c_str());
    LocalDBManager::getInstance()->modifySublevelData(sublevel);
}

UserCommandsManager* UserCommandsManager::ptrInstance = nullptr;

UserCommandsManager* UserCommandsManager::getInstance() {
    if (!ptrInstance) ptrInstance = new UserCommandsManager();
    return ptrInstance;
}

void UserCommandsManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void UserCommandsManager::AddPendingCommandToProcessingLoop() {
    std::map<int, _UserGlobalCommand> pending;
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
