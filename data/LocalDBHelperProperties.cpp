// Texts of table Settings, addressed by row id and column number ("Param<n>").
#include "data/LocalDBHelper.h"

namespace {
// Must match the Param columns written out in GetAllSettingsState and SetAllSettingsState.
const int kSettingsColumns = 10;
}  // namespace

// Column numbers become part of the statement text; only digits can enter it, and a number outside 1 to 10
// names a column that does not exist, so the statement fails.
std::string LocalDBHelper::GetSettingsColumnName(int column) { return "Param" + std::to_string(column); }

// The column name is joined into the text because SQL cannot bind a name to a question mark.
// Column 3 with id 2 reads Param3 of row 2. Without such a row, out keeps its value.
bool LocalDBHelper::GetSettingsState(std::string& out, int id, int column) {
    return Read("SELECT " + GetSettingsColumnName(column) + " FROM Settings WHERE Id=?", {id},
                [&](const DBRow& row) { out = row.text(0); })
        .completed();
}

// Updates an existing row and does not insert one, so the Settings row must be there beforehand.
bool LocalDBHelper::SetSettingsState(const std::string& text, int id, int column) {
    return Write("UPDATE Settings SET " + GetSettingsColumnName(column) + "=? WHERE Id=?", {text, id});
}

// Reads two columns of one row with a single statement, so both texts come from the same state of
// the row.
bool LocalDBHelper::GetProperties(int id, int firstColumn, std::string& firstOut, int secondColumn,
                                  std::string& secondOut) {
    return Read("SELECT " + GetSettingsColumnName(firstColumn) + "," + GetSettingsColumnName(secondColumn) +
                    " FROM Settings WHERE Id=?",
                {id},
                [&](const DBRow& row) {
                    firstOut = row.text(0);
                    secondOut = row.text(1);
                })
        .completed();
}

// One UPDATE sets both columns, so they change together or not at all.
bool LocalDBHelper::SetProperties(int id, int firstColumn, const std::string& firstText, int secondColumn,
                                  const std::string& secondText) {
    return Write("UPDATE Settings SET " + GetSettingsColumnName(firstColumn) + "=?," +
                     GetSettingsColumnName(secondColumn) + "=? WHERE Id=?",
                 {firstText, secondText, id});
}

// Appends ten texts; with an empty vector on entry, Param1 lands at index 0 and Param10 at index
// 9.
bool LocalDBHelper::GetAllSettingsState(std::vector<std::string>& texts, int id) {
    return Read("SELECT Param1,Param2,Param3,Param4,Param5,Param6,Param7,Param8,Param9,Param10 FROM Settings "
                "WHERE Id=?",
                {id},
                [&](const DBRow& row) {
                    for (int column = 0; column < kSettingsColumns; ++column) texts.push_back(row.text(column));
                })
        .completed();
}

bool LocalDBHelper::SetAllSettingsState(const std::vector<std::string>& texts, int id) {
    // A short list is refused before anything is written. Texts after the tenth are ignored.
    if (texts.size() < kSettingsColumns) return false;
    std::vector<DBValue> values(texts.begin(), texts.begin() + kSettingsColumns);
    // The id goes in after the ten texts, for the eleventh question mark.
    values.emplace_back(id);
    return Write("UPDATE Settings SET Param1=?,Param2=?,Param3=?,Param4=?,Param5=?,Param6=?,Param7=?,Param8=?,"
                 "Param9=?,Param10=? WHERE Id=?",
                 values);
}
