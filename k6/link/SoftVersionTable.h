#pragma once

#include <QString>

namespace k6 {

// The radio software carried in the program, by software code (100-125) and row (0-30):
// row 0 the model name, row 1 the code as text, rows 2-30 the version names from oldest to
// newest (the first empty row ends the list). The ID table holds, in the same rows, each
// version's SoftId as 10 upper-case hexadecimal digits.
constexpr int kSoftCodeFirst = 100;
constexpr int kSoftCodeLast = 125;
constexpr int kSoftRowCount = 31;
constexpr int kSoftModelRow = 0;
constexpr int kSoftCodeRow = 1;
constexpr int kSoftFirstVersionRow = 2;

bool IsSoftCode(int code);

// Entries outside the tables read as empty text and ignore writes.
QString SoftVersionTable(int code, int row);
QString SoftIdTable(int code, int row);
void SetSoftVersionTable(int code, int row, const QString& text);
void SetSoftIdTable(int code, int row, const QString& text);

// Writes the registered software into the tables (those entries only; nothing else is cleared).
void InitSoftVersionTable();
// Empties both tables; for tests.
void ClearSoftVersionTables();

// Row of the newest version of a code: the row before the first empty version row
// (1 when the code has no version, 30 when every row is filled).
int NewestSoftRow(int code);

}  // namespace k6
