// The stored server commands (UserCommands, GlobalCommands: one shape) and the word-data edit of a sublevel.
#include "data/LocalDBHelper.h"
#include "data/StoredNumber.h"

namespace {
// A table name cannot be a bound parameter in SQLite, so it is joined into the SQL text; the
// public methods below pass one of these two constants, and the values stay bound.
const char kUserCommands[] = "UserCommands";
const char kGlobalCommands[] = "GlobalCommands";
}  // namespace

// Collects the commands still to be carried out. The map is not cleared first: an entry with the
// same id is overwritten, others stay. With row 4 completed and row 7 not, only 7 is added. False
// means no pending row was read, which covers a failed read too.
bool LocalDBHelper::ReadCommands(const char* table, std::map<int, _UserGlobalCommand>& commands) {
    return Read(std::string("SELECT Id,Type,Quantity,Data,Reason,Executeon FROM ") + table + " WHERE Completed = 0",
                {},
                [&](const DBRow& row) {
                    _UserGlobalCommand command;
                    command.cmdId = row.integer(0);
                    command.cmdType = row.integer(1);
                    command.quantity = row.integer(2);
                    command.data = row.text(3);
                    command.reason = row.text(4);
                    command.executeon = row.text(5);
                    commands[command.cmdId] = command;
                })
        .found();
}

// Completed is not filtered here, so a finished command still counts as existing although
// ReadCommands no longer returns it. False can also come from a failed read.
bool LocalDBHelper::CommandExists(const char* table, int id) {
    return Read(std::string("SELECT Type FROM ") + table + " WHERE Id=?", {id}, [](const DBRow&) {}).found();
}

// Stores the command as pending, so the next ReadCommands returns it. It does not look for an
// earlier row with this id; CommandExists answers that.
bool LocalDBHelper::InsertCommand(const char* table, const _UserGlobalCommand& c) {
    return Write(std::string("INSERT INTO ") + table +
                     " (Id,Type,Quantity,Data,Reason,Executeon,Completed) VALUES (?,?,?,?,?,?,0)",
                 {c.cmdId, c.cmdType, c.quantity, c.data, c.reason, c.executeon});
}

bool LocalDBHelper::CompleteCommand(const char* table, const _UserGlobalCommand& command) {
    // A command without a row was never stored: marking it done stored nothing.
    return WriteRow(std::string("UPDATE ") + table + " SET Completed=1 WHERE Id=?", {command.cmdId});
}

bool LocalDBHelper::GetUserCommandFromDB(std::map<int, _UserGlobalCommand>& commands) {
    return ReadCommands(kUserCommands, commands);
}
bool LocalDBHelper::CheckUserCommandExist(int id) { return CommandExists(kUserCommands, id); }
bool LocalDBHelper::InsertUserCommand(const _UserGlobalCommand& command) {
    return InsertCommand(kUserCommands, command);
}
bool LocalDBHelper::SetUserCommandComplete(const _UserGlobalCommand& command) {
    return CompleteCommand(kUserCommands, command);
}
bool LocalDBHelper::GetGlobalCommandFromDB(std::map<int, _UserGlobalCommand>& commands) {
    return ReadCommands(kGlobalCommands, commands);
}
bool LocalDBHelper::CheckGlobalCommandExist(int id) { return CommandExists(kGlobalCommands, id); }
bool LocalDBHelper::InsertGlobalCommand(const _UserGlobalCommand& command) {
    return InsertCommand(kGlobalCommands, command);
}
bool LocalDBHelper::SetGlobalCommandComplete(const _UserGlobalCommand& command) {
    return CompleteCommand(kGlobalCommands, command);
}

bool LocalDBHelper::ModifySublevelData(const _SublevelGameData& d) {
    // Checked before the write, so a refused size leaves the stored words and board as they were.
    if (!IsBoardSizeAllowed(d.numofrows, d.numofcols)) return false;
    // Uses Write, not WriteRow: a sublevel id that matches no row still reports true.
    return Write("UPDATE WordData SET Word=?,ListOfWords=?,NumOfRows=?,NumOfColumns=?,NumOfWords=? WHERE Sublevelid=?",
                 {d.word, d.listofwords, d.numofrows, d.numofcols, d.numberofwords, ReadStoredNumber(d.sublevel)});
}
