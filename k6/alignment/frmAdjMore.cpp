#include "k6/alignment/frmAdjMore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/AdjMoreFields.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/platform/GridEditors.h"
#include "k6/platform/Twips.h"
#include "k6/platform/WindowPlace.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/OneWindow.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The battery thresholds, repainted in the memory editor after each change.
constexpr int kBatteryFirst = 0xE907;
constexpr int kBatteryLast = 0xE917;

const char* const kPwrLevels[16] = {"-12.5dBm", "-11.9dBm", "-11.5dBm", "-11.1dBm", "-10.4dBm", "-9.5dBm",
                                    "-9.1dBm",  "-8.9dBm",  "5dBm",     "5.3dBm",   "5.5dBm",   "5.8dBm",
                                    "6.2dBm",   "6.7dBm",   "6.9dBm",   "7dBm"};

// Lists that start as "1"-"8" until the first load rebuilds them.
bool StartsShort(const QString& name) {
    return name == "cboSqlThreshold" || name == "cboReg5A" || name == "cboPgaGain0AH" ||
           name == "cboGainTx44H";
}

// Room for a deviation value beside its scroll bar, the scroll bar's own length and the menu
// grid's height, in pixels.
constexpr int kDevTextWidth = 44;
constexpr int kScrollMinWidth = 120;
constexpr int kMenuGridMinHeight = 400;

// The page's three tabs and the frames on them.
// clang-format off
enum class F {
    Tab0, Tab1, Tab2,
    Sql134, Sql200, Sql400, Dev, Dev134, Dev200, Dev400, SqlPara, RxResp, Resp42, Resp43,
    Reg65, Reg65Wide, Reg65Narr, Reg34, Battery, BatRow, PwrOutput, Time, Other,
    Menu,
    Count
};
// clang-format on

// A frame at grid cell (row, col) of the tab or frame it sits in. A row without a title is not
// a frame but a line of controls that share one cell of their frame.
struct FrameRow {
    F frame;
    F in;
    const char* title;
    const char* name;
    int row, col;
    int rowSpan = 1, colSpan = 1;
};

// clang-format off
const FrameRow kFrames[] = {
    {F::Sql134, F::Tab0, "静噪 134--174MHz", "fraSql_0", 0, 0, 1, 2},
    {F::Sql200, F::Tab0, "静噪 200--260MHz", "fraSql_1", 1, 0, 1, 2},
    {F::Sql400, F::Tab0, "静噪 400--520MHz", "fraSql_2", 2, 0, 1, 2},
    // Two bands side by side and the third under them: all three in a row would make the page
    // wider than a screen.
    {F::Dev,    F::Tab0, "频偏", "fra134174", 3, 0, 1, 2},
    {F::Dev134, F::Dev, "VHF-- 134-174MHz", "fraDevBand_0", 0, 0},
    {F::Dev200, F::Dev, "VHF-- 200-260MHz", "fraDevBand_1", 0, 1},
    {F::Dev400, F::Dev, "UHF-- 400-520MHz", "fraDevBand_2", 1, 0},
    {F::SqlPara, F::Tab0, "SQL参数", "fraSqlPara", 4, 0},
    {F::RxResp,  F::Tab0, "接收响应和频偏", "fraRxRespDev", 4, 1},
    // Each register's high byte beside its low byte.
    {F::Resp42, F::RxResp, nullptr, nullptr, 0, 1},
    {F::Resp43, F::RxResp, nullptr, nullptr, 1, 1},
    {F::Reg65,     F::Tab1, "REG:65H", "fraReg65H", 0, 0},
    {F::Reg65Wide, F::Reg65, "宽带", "fraReg65HWide", 0, 0},
    {F::Reg65Narr, F::Reg65, "窄带", "fraReg65HNarr", 0, 1},
    {F::Reg34,     F::Tab1, "REG:34H", "fraReg34H", 1, 0},
    {F::Battery,    F::Tab1, "电池参数", "fraBatPara_3", 0, 1, 2, 1},
    // Battery values (1)-(4) share one unlabelled row.
    {F::BatRow, F::Battery, nullptr, nullptr, 1, 1},
    {F::PwrOutput, F::Tab1, "1846S功率输出", "fraBatPara_0", 2, 0},
    {F::Time,      F::Tab1, "时间", "fraBatPara_4", 2, 1},
    {F::Other,     F::Tab1, "其它", "fraBatPara_6", 3, 0, 1, 2},
    {F::Menu,      F::Tab2, "菜单", "fraAdjMenu", 0, 0},
};
// clang-format on

// Where a control of the field table stands: at grid cell (row, col) of `frame`. `text` is a
// check box's caption; for any other control it is a label in the cell before the control's
// (none when null). A row without a control name places `text` alone. A scroll bar's value box
// takes the cell after it. Controls are made in the order of the rows, which is the field
// table's order and so the order Tab walks.
struct Place {
    const char* name;
    int index;
    F frame;
    int row, col;
    const char* text = nullptr;
};

// A row that places only its text.
constexpr const char* kLabel = nullptr;
constexpr const char* kWide = "cboSqlWide";
constexpr const char* kNarrow = "cboSqlNarrow";
constexpr const char* kThresh = "cboSqlThreshold";
constexpr const char* kEnable = "chkEnableSqlCacl";
constexpr const char* kBattery = "cboBatVoltPara";

// clang-format off
const Place kPlaces[] = {
    // Squelch levels: one frame per band, its 10 MHz columns, then its step and difference.
    {kLabel, 0, F::Sql134, 1, 0, "宽带"}, {kLabel, 0, F::Sql134, 2, 0, "窄带"},
    {kLabel, 0, F::Sql200, 1, 0, "宽带"}, {kLabel, 0, F::Sql200, 2, 0, "窄带"},
    {kLabel, 0, F::Sql400, 1, 0, "宽带"}, {kLabel, 0, F::Sql400, 2, 0, "窄带"},
    {kLabel, 0, F::Sql134, 0, 1, "134"}, {kLabel, 0, F::Sql134, 0, 2, "144"},
    {kLabel, 0, F::Sql134, 0, 3, "154"}, {kLabel, 0, F::Sql134, 0, 4, "164"},
    {kLabel, 0, F::Sql134, 0, 5, "174"}, {kLabel, 0, F::Sql134, 0, 6, "步进"},
    {kLabel, 0, F::Sql134, 0, 7, "差值"},
    {kLabel, 0, F::Sql200, 0, 1, "200"}, {kLabel, 0, F::Sql200, 0, 2, "210"},
    {kLabel, 0, F::Sql200, 0, 3, "220"}, {kLabel, 0, F::Sql200, 0, 4, "230"},
    {kLabel, 0, F::Sql200, 0, 5, "240"}, {kLabel, 0, F::Sql200, 0, 6, "250"},
    {kLabel, 0, F::Sql200, 0, 7, "260"}, {kLabel, 0, F::Sql200, 0, 8, "步进"},
    {kLabel, 0, F::Sql200, 0, 9, "差值"},
    {kLabel, 0, F::Sql400, 0, 1, "400"}, {kLabel, 0, F::Sql400, 0, 2, "410"},
    {kLabel, 0, F::Sql400, 0, 3, "420"}, {kLabel, 0, F::Sql400, 0, 4, "430"},
    {kLabel, 0, F::Sql400, 0, 5, "440"}, {kLabel, 0, F::Sql400, 0, 6, "450"},
    {kLabel, 0, F::Sql400, 0, 7, "460"}, {kLabel, 0, F::Sql400, 0, 8, "470"},
    {kLabel, 0, F::Sql400, 0, 9, "480"}, {kLabel, 0, F::Sql400, 0, 10, "490"},
    {kLabel, 0, F::Sql400, 0, 11, "500"}, {kLabel, 0, F::Sql400, 0, 12, "510"},
    {kLabel, 0, F::Sql400, 0, 13, "520"}, {kLabel, 0, F::Sql400, 0, 14, "步进"},
    {kLabel, 0, F::Sql400, 0, 15, "差值"},
    {kWide, 0, F::Sql134, 1, 1}, {kWide, 1, F::Sql134, 1, 2}, {kWide, 2, F::Sql134, 1, 3},
    {kWide, 3, F::Sql134, 1, 4}, {kWide, 4, F::Sql134, 1, 5},
    {kWide, 5, F::Sql200, 1, 1}, {kWide, 6, F::Sql200, 1, 2}, {kWide, 7, F::Sql200, 1, 3},
    {kWide, 8, F::Sql200, 1, 4}, {kWide, 9, F::Sql200, 1, 5}, {kWide, 10, F::Sql200, 1, 6},
    {kWide, 11, F::Sql200, 1, 7},
    {kWide, 12, F::Sql400, 1, 1}, {kWide, 13, F::Sql400, 1, 2}, {kWide, 14, F::Sql400, 1, 3},
    {kWide, 15, F::Sql400, 1, 4}, {kWide, 16, F::Sql400, 1, 5}, {kWide, 17, F::Sql400, 1, 6},
    {kWide, 18, F::Sql400, 1, 7}, {kWide, 19, F::Sql400, 1, 8}, {kWide, 20, F::Sql400, 1, 9},
    {kWide, 21, F::Sql400, 1, 10}, {kWide, 22, F::Sql400, 1, 11}, {kWide, 23, F::Sql400, 1, 12},
    {kWide, 24, F::Sql400, 1, 13},
    {kWide, 25, F::Sql134, 1, 6}, {kWide, 26, F::Sql134, 1, 7},
    {kWide, 27, F::Sql200, 1, 8}, {kWide, 28, F::Sql200, 1, 9},
    {kWide, 29, F::Sql400, 1, 14}, {kWide, 30, F::Sql400, 1, 15},
    {kNarrow, 0, F::Sql134, 2, 1}, {kNarrow, 1, F::Sql134, 2, 2}, {kNarrow, 2, F::Sql134, 2, 3},
    {kNarrow, 3, F::Sql134, 2, 4}, {kNarrow, 4, F::Sql134, 2, 5},
    {kNarrow, 5, F::Sql200, 2, 1}, {kNarrow, 6, F::Sql200, 2, 2}, {kNarrow, 7, F::Sql200, 2, 3},
    {kNarrow, 8, F::Sql200, 2, 4}, {kNarrow, 9, F::Sql200, 2, 5}, {kNarrow, 10, F::Sql200, 2, 6},
    {kNarrow, 11, F::Sql200, 2, 7},
    {kNarrow, 12, F::Sql400, 2, 1}, {kNarrow, 13, F::Sql400, 2, 2}, {kNarrow, 14, F::Sql400, 2, 3},
    {kNarrow, 15, F::Sql400, 2, 4}, {kNarrow, 16, F::Sql400, 2, 5}, {kNarrow, 17, F::Sql400, 2, 6},
    {kNarrow, 18, F::Sql400, 2, 7}, {kNarrow, 19, F::Sql400, 2, 8}, {kNarrow, 20, F::Sql400, 2, 9},
    {kNarrow, 21, F::Sql400, 2, 10}, {kNarrow, 22, F::Sql400, 2, 11}, {kNarrow, 23, F::Sql400, 2, 12},
    {kNarrow, 24, F::Sql400, 2, 13},
    {kNarrow, 25, F::Sql134, 2, 6}, {kNarrow, 26, F::Sql134, 2, 7},
    {kNarrow, 27, F::Sql200, 2, 8}, {kNarrow, 28, F::Sql200, 2, 9},
    {kNarrow, 29, F::Sql400, 2, 14}, {kNarrow, 30, F::Sql400, 2, 15},

    // Deviation: per band the wide pair on the left, the narrow pair on the right, and each
    // band's sub-audio combos beside the (1) scroll bars.
    {"hscWideDev134174", 0, F::Dev134, 0, 1, "亚音"}, {"hscWideDev134174", 1, F::Dev134, 1, 1, "CD/VOI"},
    {"hscNarrowDev134174", 0, F::Dev134, 0, 5, "亚音S"}, {"hscNarrowDev134174", 1, F::Dev134, 1, 5, "CD/VOIS"},
    {"hscWideDev200260", 0, F::Dev200, 0, 1, "亚音"}, {"hscWideDev200260", 1, F::Dev200, 1, 1, "CD/VOI"},
    {"hscNarrowDev200260", 0, F::Dev200, 0, 5, "亚音S"}, {"hscNarrowDev200260", 1, F::Dev200, 1, 5, "CD/VOIS"},
    {"hscWideDev400520", 0, F::Dev400, 0, 1, "亚音"}, {"hscWideDev400520", 1, F::Dev400, 1, 1, "CD/VOI"},
    {"hscNarrowDev400520", 0, F::Dev400, 0, 5, "亚音S"}, {"hscNarrowDev400520", 1, F::Dev400, 1, 5, "CD/VOIS"},
    {"cboCdVoiSub", 0, F::Dev134, 1, 3}, {"cboCdVoiSub", 1, F::Dev134, 1, 7},
    {"cboCdVoiSub", 2, F::Dev200, 1, 3}, {"cboCdVoiSub", 3, F::Dev200, 1, 7},
    {"cboCdVoiSub", 4, F::Dev400, 1, 3}, {"cboCdVoiSub", 5, F::Dev400, 1, 7},

    // Receive response and gains.
    {kLabel, 0, F::RxResp, 0, 0, "接收音频响应42H"}, {kLabel, 0, F::RxResp, 1, 0, "接收音频响应43H"},
    {"cboRxResp42L", 0, F::Resp42, 0, 0}, {"cboRxResp42H", 0, F::Resp42, 0, 1},
    {"cboRxResp43L", 0, F::Resp43, 0, 0}, {"cboRxResp43H", 0, F::Resp43, 0, 1},
    {"cboVoiceGainTx41H", 0, F::RxResp, 2, 1, "Voice_Gain_Tx41H"},
    {"cboGainTx44H", 0, F::RxResp, 3, 1, "Gain_Tx44H"},
    {"cboPgaGain0AH", 0, F::RxResp, 4, 1, "Pga_Gain0AH"},
    {"cboVoiceGainRx41H", 0, F::RxResp, 5, 1, "Voice_Gain_Rx41H"},

    {"chkOffMindBaseCry", 0, F::Other, 0, 1, "关闭智能本振(默认不打勾)"},
    {"chkOffAfcFunc", 0, F::Other, 1, 1, "关闭AFC功能(默认不打勾)"},

    {"chkReg34_Interval_Dr", 0, F::Reg34, 0, 1, "15_Interval_Dr"},
    {"chkReg34_Tone_Step_Dr", 0, F::Reg34, 1, 1, "14_Tone_Step_Dr"},
    {"chkReg34_Limit_Sel", 0, F::Reg34, 2, 1, "13_Limit_Sel"},
    {"cboReg34_Over_Th_Sel", 0, F::Reg34, 3, 1, "12_10_Over_Th_Sel"},
    {"cboReg34_Dig_Gain", 0, F::Reg34, 4, 1, "9_5_Dig_Gain"},
    {"cboReg34_Agc_Thd", 0, F::Reg34, 5, 1, "4_0_Agc_Thd"},

    {"cboReg65H_Weak_Wide", 0, F::Reg65Wide, 0, 1, "Weak"},
    {"cboReg65H_Strong_Wide", 0, F::Reg65Wide, 1, 1, "Strong"},
    {"cboReg65H_Weak_Narr", 0, F::Reg65Narr, 0, 1, "Weak"},
    {"cboReg65H_Strong_Narr", 0, F::Reg65Narr, 1, 1, "Strong"},

    {"chkSoftMute", 0, F::Other, 2, 1, "功能1"},
    {"cboMuteTime", 0, F::Other, 3, 1, "MuteTime"},
    {"cboSoftMuteGain", 0, F::Other, 4, 1, "SoftMuteGain"},

    // Squelch parameters: the 5AH counts in a column from (4) at the top down to (0); the
    // threshold rows of four (the last of two), the index rising from right to left; the
    // enable boxes from bit 7 at the top down to bit 0.
    {"cboReg5A", 0, F::SqlPara, 4, 1, "NOISE次数5AH_2_0"}, {"cboReg5A", 1, F::SqlPara, 3, 1, "SIF次数5AH_5_3"},
    {"cboReg5A", 2, F::SqlPara, 2, 1, "MODU次数5AH_8_6"}, {"cboReg5A", 3, F::SqlPara, 1, 1, "RSSI次数5AH_11_9"},
    {"cboReg5A", 4, F::SqlPara, 0, 1, "PkDet次数5AH_14_12"},
    {kThresh, 0, F::SqlPara, 0, 6}, {kThresh, 1, F::SqlPara, 0, 5}, {kThresh, 2, F::SqlPara, 0, 4},
    {kThresh, 3, F::SqlPara, 0, 3, "3CH"},
    {kThresh, 4, F::SqlPara, 1, 6}, {kThresh, 5, F::SqlPara, 1, 5}, {kThresh, 6, F::SqlPara, 1, 4},
    {kThresh, 7, F::SqlPara, 1, 3, "3FH"},
    {kThresh, 8, F::SqlPara, 2, 6}, {kThresh, 9, F::SqlPara, 2, 5}, {kThresh, 10, F::SqlPara, 2, 4},
    {kThresh, 11, F::SqlPara, 2, 3, "62H"},
    {kThresh, 12, F::SqlPara, 3, 6}, {kThresh, 13, F::SqlPara, 3, 5}, {kThresh, 14, F::SqlPara, 3, 4},
    {kThresh, 15, F::SqlPara, 3, 3, "48H"},
    {kThresh, 16, F::SqlPara, 4, 4}, {kThresh, 17, F::SqlPara, 4, 3, "NOISE2阈值60H"},
    {kEnable, 0, F::SqlPara, 7, 7, "窄带:启动FM MOD计算3AH_6"},
    {kEnable, 1, F::SqlPara, 6, 7, "宽带:启动FM MOD计算3AH_6"},
    {kEnable, 2, F::SqlPara, 5, 7, "窄带:启动NOISE计算3AH_7"},
    {kEnable, 3, F::SqlPara, 4, 7, "宽带:启动NOISE计算3AH_7"},
    {kEnable, 4, F::SqlPara, 3, 7, "窄带:启动RSSI计算3AH_10"},
    {kEnable, 5, F::SqlPara, 2, 7, "宽带:启动RSSI计算3AH_10"},
    {kEnable, 6, F::SqlPara, 1, 7, "窄带:启动PkDet计算40H_5"},
    {kEnable, 7, F::SqlPara, 0, 7, "宽带:启动PkDet计算40H_5"},

    // Battery thresholds: the volt count, the unlabelled row, then the six low/high pairs in
    // columns of six.
    {kBattery, 0, F::Battery, 0, 1, "电压伏数"},
    {kBattery, 1, F::BatRow, 0, 0}, {kBattery, 2, F::BatRow, 0, 1}, {kBattery, 3, F::BatRow, 0, 2},
    {kBattery, 4, F::BatRow, 0, 3},
    {kBattery, 5, F::Battery, 2, 1, "电池0_L"}, {kBattery, 6, F::Battery, 3, 1, "电池0_H"},
    {kBattery, 7, F::Battery, 4, 1, "电池1_L"}, {kBattery, 8, F::Battery, 5, 1, "电池1_H"},
    {kBattery, 9, F::Battery, 0, 3, "电池2_L"}, {kBattery, 10, F::Battery, 1, 3, "电池2_H"},
    {kBattery, 11, F::Battery, 2, 3, "电池3_L"}, {kBattery, 12, F::Battery, 3, 3, "电池3_H"},
    {kBattery, 13, F::Battery, 4, 3, "电池4_L"}, {kBattery, 14, F::Battery, 5, 3, "电池4_H"},
    {kBattery, 15, F::Battery, 0, 5, "电池5_L"}, {kBattery, 16, F::Battery, 1, 5, "电池5_H"},

    {"cboRda1846SPwrOutput", 0, F::PwrOutput, 0, 1, "低功输出"},
    {"cboRda1846SPwrOutput", 1, F::PwrOutput, 1, 1},
    {"cboRda1846SPwrOutput", 2, F::PwrOutput, 2, 1, "高功输出"},

    {"cboTimeTone", 0, F::Time, 0, 1, "提示音前延时"}, {"cboTimeTone", 1, F::Time, 1, 1, "提示音后延时"},
    {"cboTimeTone", 2, F::Time, 2, 1, "报号前延时"}, {"cboTimeTone", 3, F::Time, 3, 1, "报号后延时"},
};
// clang-format on

// The drop-down list of the menu grid's column 1: "无" and the menu names. Only an entry the
// user chose is handed on (picked from the list, or moved to with the keys and confirmed by
// Return, Tab or leaving the cell); opening and leaving a cell without a choice writes nothing.
class MenuCellDelegate : public QStyledItemDelegate {
public:
    MenuCellDelegate(frmAdjMore* page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new GridListEditor(parent);
        box->addItems(MenuGridList());
        auto* self = const_cast<MenuCellDelegate*>(this);
        connect(box, &GridListEditor::picked, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const QString text = index.data().toString();
        box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() < 0) return;
        model->setData(index, box->currentText());
        page_->vsfgGridMenu_AfterEdit(index.row() + 1, box->currentIndex());
    }

    void giveUp(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (EndEditOnLeaving(*this, watched, event)) return false;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    frmAdjMore* page_;
};

// A page's scroll area asks for room to show the whole page; Qt's own hint stops at 36 × 24
// lines, which cut the frames and the menu grid off on a screen that has room for them.
class WholePageArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        // Room for the vertical scroll bar too, so a screen too low for the page costs no width.
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

}  // namespace

QStringList MenuGridList() {
    return QStringList{QStringLiteral("无")} + AdjMoreData().MenuNameList;
}

frmAdjMore::frmAdjMore(QWidget* owner) : QDialog(owner) {
    JoinExitOrder(*this, ExitRank::frmAdjMore);
    setObjectName("frmAdjMore");
    setWindowTitle("参数调节");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("sstabAdjMore");
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs);

    std::array<QGridLayout*, static_cast<std::size_t>(F::Count)> grids{};
    auto gridOf = [&grids](F frame) -> QGridLayout*& { return grids[static_cast<std::size_t>(frame)]; };
    auto boxOf = [&gridOf](F frame) { return qobject_cast<QGroupBox*>(gridOf(frame)->parentWidget()); };
    const std::pair<F, const char*> kTabs[] = {
        {F::Tab0, " 静噪,接收响应,频偏,SQL参数"}, {F::Tab1, "其它参数"}, {F::Tab2, "菜单"}};
    for (const auto& [tab, title] : kTabs) {
        auto* area = new WholePageArea;
        auto* page = new QWidget;
        area->setWidget(page);
        area->setWidgetResizable(true);
        tabs->addTab(area, title);
        gridOf(tab) = new QGridLayout(page);
    }
    for (const FrameRow& r : kFrames) {
        QWidget* box = nullptr;
        if (r.title) {
            box = new QGroupBox(r.title);
            box->setObjectName(r.name);
        } else {
            box = new QWidget(gridOf(r.in)->parentWidget());
        }
        auto* grid = new QGridLayout(box);
        if (!r.title) grid->setContentsMargins(0, 0, 0, 0);
        gridOf(r.in)->addWidget(box, r.row, r.col, r.rowSpan, r.colSpan);
        gridOf(r.frame) = grid;
    }
    fraSqlPara = boxOf(F::SqlPara);
    fraRxRespDev = boxOf(F::RxResp);
    fraReg34H = boxOf(F::Reg34);
    fraReg65H = boxOf(F::Reg65);
    fraAdjMenu = boxOf(F::Menu);

    auto button = [this](const QString& text, const char* obj) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(obj);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    auto* cmdSqlPara = button("SQL参数", "cmdSqlPara");
    auto* cmdRespDevSql = button("接收响应和频偏", "cmdRespDevSql");
    auto* cmdMenuAdjust = button("菜单", "cmdMenuAdjust");
    buttons->addWidget(cmdSqlPara);
    buttons->addWidget(cmdRespDevSql);
    buttons->addWidget(cmdMenuAdjust);
    buttons->addStretch();
    gridOf(F::Tab0)->addLayout(buttons, 5, 0, 1, 2);
    connect(cmdSqlPara, &QPushButton::clicked, this, &frmAdjMore::cmdSqlPara_Click);
    connect(cmdRespDevSql, &QPushButton::clicked, this, &frmAdjMore::cmdRespDevSql_Click);
    connect(cmdMenuAdjust, &QPushButton::clicked, this, &frmAdjMore::cmdMenuAdjust_Click);
    auto* cmdReg65H_Def = button("默认", "cmdReg65H_Def");
    gridOf(F::Reg65)->addWidget(cmdReg65H_Def, 1, 0);
    connect(cmdReg65H_Def, &QPushButton::clicked, this, [] { StoreReg65Default(FlashView()); });

    vsfgGridMenu = new QTableWidget(fraAdjMenu);
    vsfgGridMenu->setObjectName("vsfgGridMenu");
    vsfgGridMenu->setMinimumHeight(kMenuGridMinHeight);
    vsfgGridMenu->setItemDelegateForColumn(1, new MenuCellDelegate(this, vsfgGridMenu));
    gridOf(F::Menu)->addWidget(vsfgGridMenu, 0, 0);

    for (const Place& p : kPlaces) {
        QGridLayout* grid = gridOf(p.frame);
        QWidget* in = grid->parentWidget();
        if (!p.name) {
            grid->addWidget(new QLabel(p.text), p.row, p.col);
            continue;
        }
        const AdjField* f = FindAdjField(p.name, p.index);
        Q_ASSERT(f);
        if (!f) continue;
        QWidget* control = makeControl(*f, in, p.text);
        if (p.text && f->control != AdjControl::Check) grid->addWidget(new QLabel(p.text), p.row, p.col - 1);
        grid->addWidget(control, p.row, p.col);
        if (f->control == AdjControl::Scroll) {
            auto* text = new QLineEdit(in);
            text->setFixedWidth(kDevTextWidth);
            devText[{p.name, p.index}] = text;
            grid->addWidget(text, p.row, p.col + 1);
        }
    }
    auto* cmdReg34H_Def = button("默认", "cmdReg34H_Def");
    gridOf(F::Reg34)->addWidget(cmdReg34H_Def, 6, 1);
    connect(cmdReg34H_Def, &QPushButton::clicked, this, [] { StoreReg34Default(FlashView()); });
    // A box that nothing reads.
    gridOf(F::Other)->addWidget(new QCheckBox("VS(默认不打勾)", boxOf(F::Other)), 5, 1);

    fraSqlPara->setVisible(false);
    fraRxRespDev->setVisible(false);
    fraReg34H->setVisible(false);
    fraReg65H->setVisible(false);
    InitPwrOutputList();
    InitMenuGrid();
}

void frmAdjMore::setList(QComboBox* box, int first, int count) {
    box->clear();
    for (int i = 0; i < count; ++i) box->addItem(QString::number(first + i));
    // No entry shows until a load picks the radio's value: an entry of its own would pass for one.
    box->setCurrentIndex(-1);
}

QWidget* frmAdjMore::makeControl(const AdjField& f, QWidget* parent, const char* caption) {
    const QString name = f.name;
    QWidget* w = nullptr;
    if (f.control == AdjControl::Check) {
        auto* box = new QCheckBox(caption, parent);
        connect(box, &QCheckBox::clicked, this, [this, &f](bool on) { store(f, on ? 1 : 0); });
        w = box;
    } else if (f.control == AdjControl::Scroll) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setRange(0, f.count - 1);
        bar->setMinimumWidth(kScrollMinWidth);
        connect(bar, &QScrollBar::valueChanged, this, [this, &f](int v) {
            showDevText(f, v);
            store(f, v);
        });
        w = bar;
    } else {
        auto* box = new QComboBox(parent);
        if (StartsShort(name))
            setList(box, 1, 8);
        else
            setList(box, 0, f.count);
        connect(box, &QComboBox::activated, this, [this, &f](int i) { store(f, i); });
        w = box;
    }
    w->setObjectName(QString("%1_%2").arg(name).arg(f.index));
    controls_[{name, f.index}] = w;
    return w;
}

void frmAdjMore::showDevText(const AdjField& f, int v) {
    if (QLineEdit* t = devText.value({QString(f.name), f.index})) t->setText(QString::number(v));
}

void frmAdjMore::store(const AdjField& f, int v) {
    const QString name = f.name;
    if (StoreAdjMore(f, v, [this, name](int i) { return value(name, i); }) && name == "cboBatVoltPara")
        TheLinkHost().ShowFlashBytes(kBatteryFirst, kBatteryLast);
}

void frmAdjMore::closeEvent(QCloseEvent* event) {
    if (QWidget* editor = vsfgGridMenu->indexWidget(vsfgGridMenu->currentIndex()))
        static_cast<MenuCellDelegate*>(vsfgGridMenu->itemDelegateForColumn(1))->giveUp(editor);
    QDialog::closeEvent(event);
}

void frmAdjMore::vsfgGridMenu_AfterEdit(int row, int picked) {
    if (const AdjField* f = FindAdjField("vsfgGridMenu", row)) StoreAdjField(*f, picked, FlashView());
}

QWidget* frmAdjMore::control(const QString& name, int index) const {
    return controls_.value({name, index});
}

int frmAdjMore::value(const QString& name, int index) const {
    QWidget* w = control(name, index);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? 1 : 0;
    if (auto* c = qobject_cast<QScrollBar*>(w)) return c->value();
    return -1;
}

void frmAdjMore::setValue(const QString& name, int index, int v) {
    QWidget* w = control(name, index);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(v);
        // A value set in code runs the store as the user's choice would; it is kept from
        // writing only while the page loads.
        if (const AdjField* f = FindAdjField(name.toLatin1().constData(), index)) store(*f, v);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(v != 0);
        if (const AdjField* f = FindAdjField(name.toLatin1().constData(), index)) store(*f, v);
    } else if (auto* c = qobject_cast<QScrollBar*>(w)) {
        c->setValue(v);
    }
}

void frmAdjMore::InitPwrOutputList() {
    for (int j = 0; j < 3; ++j) {
        auto* box = qobject_cast<QComboBox*>(control("cboRda1846SPwrOutput", j));
        if (!box) continue;
        // The alignment window refills these lists when it opens, perhaps after a load has
        // picked the radio's levels; the refill keeps that pick, or no selection before any load.
        const int picked = box->currentIndex();
        box->clear();
        for (const char* level : kPwrLevels) box->addItem(level);
        box->setCurrentIndex(picked);
    }
}

void frmAdjMore::InitMenuGrid() {
    struct MenuHead {
        const char* titles;
        int numberWidth, menuWidth;  // twips
    };
    static constexpr MenuHead kHeads[3] = {
        {"序号|菜单列表", 600, 10400}, {"序號|菜單列表", 600, 11000}, {"No.|Menu List", 600, 11000}};
    const MenuHead& head = kHeads[LanguageBlock(CurrentLanguage())];
    vsfgGridMenu->clear();
    vsfgGridMenu->setColumnCount(2);
    vsfgGridMenu->setRowCount(99);
    vsfgGridMenu->setHorizontalHeaderLabels(QString::fromUtf8(head.titles).split('|'));
    vsfgGridMenu->verticalHeader()->setVisible(false);
    vsfgGridMenu->setColumnWidth(0, Twips(head.numberWidth));
    vsfgGridMenu->setColumnWidth(1, Twips(head.menuWidth));
    // Both columns in view side by side, with room for the rows' scroll bar.
    vsfgGridMenu->setMinimumWidth(vsfgGridMenu->columnWidth(0) + vsfgGridMenu->columnWidth(1) +
                                  vsfgGridMenu->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                  2 * vsfgGridMenu->frameWidth());
    for (int r = 1; r <= 99; ++r) {
        auto* num = new QTableWidgetItem(QString::number(r));
        num->setTextAlignment(Qt::AlignCenter);
        num->setFlags(num->flags() & ~Qt::ItemIsEditable);
        vsfgGridMenu->setItem(r - 1, 0, num);
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        vsfgGridMenu->setItem(r - 1, 1, cell);
        vsfgGridMenu->setRowHeight(r - 1, Twips(260));
    }
    QFont font = vsfgGridMenu->font();
    font.setPointSize(10);
    vsfgGridMenu->setFont(font);
    vsfgGridMenu->setCurrentCell(0, 1);
}

void frmAdjMore::SizeToContent() {
    resize(sizeHint());
    FitIntoScreen(*this);
}

void frmAdjMore::ShowAdjMoreData() {
    AdjMoreData().AdjMoreFilling = -1;
    const ImageView img = FlashView();
    for (const AdjField& f : AdjMoreFields()) {
        const QString name = f.name;
        if (auto* box = qobject_cast<QComboBox*>(control(name, f.index)); box && StartsShort(name))
            setList(box, 0, f.count);
        const QStringList& names = AdjMoreData().MenuNameList;
        const int v = LoadAdjField(f, img, static_cast<int>(names.size()));
        if (f.control == AdjControl::MenuCell) {
            // A byte without a name shows an empty cell and stays as it is.
            if (auto* cell = vsfgGridMenu->item(f.index - 1, 1))
                cell->setText(v > 0 ? names[v - 1] : QString());
            continue;
        }
        setValue(name, f.index, v);
        if (f.control == AdjControl::Scroll) showDevText(f, v);
    }
    AdjMoreData().AdjMoreFilling = 0;
}

void frmAdjMore::cmdMenuAdjust_Click() {
    ShowInputCodePrompt(this);
    fraAdjMenu->setVisible(TakeInputCodeMatch(AccessCode::Factory, "MENU"));
}

void frmAdjMore::cmdSqlPara_Click() {
    ShowInputCodePrompt(this);
    fraSqlPara->setVisible(TakeInputCodeMatch(AccessCode::SqlPara));
}

void frmAdjMore::cmdRespDevSql_Click() {
    ShowInputCodePrompt(this);
    const bool ok = TakeInputCodeMatch(AccessCode::RespDevSql);
    for (QGroupBox* box : {fraRxRespDev, fraReg34H, fraReg65H, fraAdjMenu}) box->setVisible(ok);
}

namespace {
QPointer<frmAdjMore>& AdjMorePtr() {
    return State().part<OneWindow<frmAdjMore>>().window;
}
}  // namespace

frmAdjMore& AdjMoreWindow() {
    if (!AdjMorePtr()) AdjMorePtr() = new frmAdjMore;
    return *AdjMorePtr();
}

bool AdjMoreWindowExists() {
    return AdjMorePtr() != nullptr;
}

}  // namespace k6
