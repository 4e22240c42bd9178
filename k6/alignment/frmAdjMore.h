#pragma once

#include <QDialog>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace k6 {

struct AdjField;

// The parameter page: every control is built from the field table and writes its field into
// the FLASH image the moment the user changes it.
class frmAdjMore : public QDialog {
    Q_OBJECT
public:
    explicit frmAdjMore(QWidget* owner = nullptr);

    // The control of a table row, and its value (list index, tick, scroll position).
    QWidget* control(const QString& name, int index = 0) const;
    int value(const QString& name, int index = 0) const;
    void setValue(const QString& name, int index, int v);

    // Fills every control of the page from the image; the page's handlers write nothing meanwhile.
    void ShowAdjMoreData();
    // The level lists of the three output combos, rebuilt each time.
    void InitPwrOutputList();
    void InitMenuGrid();
    // Takes the size its pages need to show without scrolling, within the screen.
    void SizeToContent();

    QGroupBox* fraSqlPara = nullptr;
    QGroupBox* fraRxRespDev = nullptr;
    QGroupBox* fraReg34H = nullptr;
    QGroupBox* fraReg65H = nullptr;
    QGroupBox* fraAdjMenu = nullptr;
    QTableWidget* vsfgGridMenu = nullptr;
    QMap<QPair<QString, int>, QLineEdit*> devText;

    // The user picked list entry `picked` (0 "无", n the n-th menu name) in row `row` (1-99).
    void vsfgGridMenu_AfterEdit(int row, int picked);

    void cmdMenuAdjust_Click();
    void cmdSqlPara_Click();
    void cmdRespDevSql_Click();

protected:
    // Closing the page gives up a menu entry still open in the grid; it is never stored.
    void closeEvent(QCloseEvent* event) override;

private:
    // A check box takes `caption` as its text.
    QWidget* makeControl(const AdjField& f, QWidget* parent, const char* caption);
    void store(const AdjField& f, int v);
    void showDevText(const AdjField& f, int v);
    static void setList(QComboBox* box, int first, int count);

    QMap<QPair<QString, int>, QWidget*> controls_;
};

// The drop-down list of the menu grid: "无", then the menu names.
QStringList MenuGridList();

// The page, created hidden on first use.
frmAdjMore& AdjMoreWindow();
bool AdjMoreWindowExists();

}  // namespace k6
