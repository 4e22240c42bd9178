/*
 * Keeps two parallel tables, version names and IDs, in the program state, indexed by software code
 * and row. The getters and setters go through Cell, which does the bounds check, so a bad index
 * gives empty text or a dropped write. InitSoftVersionTable has to run before lookups find the
 * registered software.
 */
#include "k6/link/SoftVersionTable.h"
#include "k6/state/ProgramState.h"

#include <array>

namespace k6 {
namespace {

using CodeRows = std::array<QString, kSoftRowCount>;
constexpr int kCodeCount = kSoftCodeLast - kSoftCodeFirst + 1;

struct Tables {
    std::array<CodeRows, kCodeCount> version;
    std::array<CodeRows, kCodeCount> id;
};

Tables& tables() {
    return State().part<Tables>();
}

bool InTable(int code, int row) {
    return IsSoftCode(code) && row >= 0 && row < kSoftRowCount;
}

QString* Cell(std::array<CodeRows, kCodeCount>& t, int code, int row) {
    // Must precede the casts, which would turn a negative offset into a huge index.
    if (!InTable(code, row)) return nullptr;
    return &t[static_cast<std::size_t>(code - kSoftCodeFirst)][static_cast<std::size_t>(row)];
}

// The software registered in this program.
struct RegisteredVersion {
    int code;
    const char* model;
    int row;
    const char* version;
    const char* softId;
};
constexpr RegisteredVersion kRegistered[] = {
    {102, "K6", 2, "10", "1036066866"},
};

}  // namespace

bool IsSoftCode(int code) {
    return code >= kSoftCodeFirst && code <= kSoftCodeLast;
}

QString SoftVersionTable(int code, int row) {
    const QString* c = Cell(tables().version, code, row);
    return c ? *c : QString();
}

QString SoftIdTable(int code, int row) {
    const QString* c = Cell(tables().id, code, row);
    return c ? *c : QString();
}

void SetSoftVersionTable(int code, int row, const QString& text) {
    if (QString* c = Cell(tables().version, code, row)) *c = text;
}

void SetSoftIdTable(int code, int row, const QString& text) {
    if (QString* c = Cell(tables().id, code, row)) *c = text;
}

void InitSoftVersionTable() {
    for (const RegisteredVersion& v : kRegistered) {
        SetSoftVersionTable(v.code, kSoftModelRow, QString::fromUtf8(v.model));
        SetSoftVersionTable(v.code, kSoftCodeRow, QString::number(v.code));
        SetSoftVersionTable(v.code, v.row, QString::fromUtf8(v.version));
        SetSoftIdTable(v.code, v.row, QString::fromUtf8(v.softId));
    }
}

void ClearSoftVersionTables() {
    tables() = Tables{};
}

int NewestSoftRow(int code) {
    // With code 102 registered only at row 2, the scan stops at the empty row 3 and returns 2. The
    // row limit ends it at 30 when the list is full, and an invalid code reads as empty, giving 1.
    int j = kSoftFirstVersionRow;
    while (j < kSoftRowCount && !SoftVersionTable(code, j).isEmpty()) ++j;
    return j - 1;
}

}  // namespace k6
