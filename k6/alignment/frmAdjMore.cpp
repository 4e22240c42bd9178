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
#include <memory>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/AdjMoreFields.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/platform/GridEditors.h"
#include "k6/platform/Twips.h"
#include "k6/platform/WindowPlace.h"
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

QString SqlColumn(int i) {
    if (i < 5) return QString::number(134 + 10 * i);
    if (i < 12) return QString::number(200 + 10 * (i - 5));
    if (i < 25) return QString::number(400 + 10 * (i - 12));
    return i % 2 == 1 ? QStringLiteral("步进") : QStringLiteral("差值");
}

QString FieldLabel(const AdjField& f) {
    static const QMap<QString, QString> labels = {
        {"cboRxResp42L", "接收音频响应42H"},
        {"cboRxResp43L", "接收音频响应43H"},
        {"cboVoiceGainTx41H", "Voice_Gain_Tx41H"},
        {"cboPgaGain0AH", "Pga_Gain0AH"},
        {"cboGainTx44H", "Gain_Tx44H"},
        {"cboVoiceGainRx41H", "Voice_Gain_Rx41H"},
        {"cboReg34_Agc_Thd", "4_0_Agc_Thd"},
        {"cboReg34_Dig_Gain", "9_5_Dig_Gain"},
        {"cboReg34_Over_Th_Sel", "12_10_Over_Th_Sel"},
        {"chkReg34_Limit_Sel", "13_Limit_Sel"},
        {"chkReg34_Tone_Step_Dr", "14_Tone_Step_Dr"},
        {"chkReg34_Interval_Dr", "15_Interval_Dr"},
        {"cboReg65H_Weak_Wide", "Weak"},
        {"cboReg65H_Strong_Wide", "Strong"},
        {"cboReg65H_Weak_Narr", "Weak"},
        {"cboReg65H_Strong_Narr", "Strong"},
        {"chkSoftMute", "功能1"},
        {"cboMuteTime", "MuteTime"},
        {"cboSoftMuteGain", "SoftMuteGain"},
        {"chkOffMindBaseCry", "关闭智能本振(默认不打勾)"},
        {"chkOffAfcFunc", "关闭AFC功能(默认不打勾)"},
    };
    const QString name = f.name;
    if (labels.contains(name)) return labels.value(name);
    if (name == "cboReg5A") {
        static const char* const k5A[5] = {"NOISE次数5AH_2_0", "SIF次数5AH_5_3", "MODU次数5AH_8_6",
                                           "RSSI次数5AH_11_9", "PkDet次数5AH_14_12"};
        return k5A[f.index];
    }
    if (name == "chkEnableSqlCacl") {
        static const char* const kCalc[4] = {"FM MOD计算3AH_6", "NOISE计算3AH_7", "RSSI计算3AH_10",
                                             "PkDet计算40H_5"};
        return QString(f.index % 2 ? "宽带:启动" : "窄带:启动") + kCalc[f.index / 2];
    }
    if (name == "cboSqlThreshold") {
        static const char* const kRows[5] = {"3CH", "3FH", "62H", "48H", "NOISE2阈值60H"};
        return kRows[f.index / 4];
    }
    if (name == "cboBatVoltPara") {
        if (f.index == 0) return "电压伏数";
        if (f.index <= 4) return "";
        return QString("电池%1_%2").arg((f.index - 5) / 2).arg(f.index % 2 ? "L" : "H");
    }
    if (name == "cboRda1846SPwrOutput") return f.index == 0 ? "低功输出" : f.index == 2 ? "高功输出" : "";
    if (name == "cboTimeTone") {
        static const char* const kTone[4] = {"提示音前延时", "提示音后延时", "报号前延时", "报号后延时"};
        return kTone[f.index];
    }
    if (name.startsWith("hsc")) {
        const bool narrow = name.contains("Narrow");
        if (f.index == 0) return narrow ? "亚音S" : "亚音";
        return narrow ? "CD/VOIS" : "CD/VOI";
    }
    return name;
}

// A frame whose rows are label + control, in as many columns as it needs.
struct Frame {
    QGroupBox* box;
    QGridLayout* grid;
    int perColumn;
    int n = 0;
    void add(QWidget* label, QWidget* control) {
        const int col = (n / perColumn) * 2, row = n % perColumn;
        if (label) grid->addWidget(label, row, col);
        grid->addWidget(control, row, col + 1);
        ++n;
    }
};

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
    setObjectName("frmAdjMore");
    setWindowTitle("参数调节");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("sstabAdjMore");
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs);

    auto page = [tabs](const QString& title) {
        auto* area = new WholePageArea;
        auto* w = new QWidget;
        area->setWidget(w);
        area->setWidgetResizable(true);
        tabs->addTab(area, title);
        auto* lay = new QGridLayout(w);
        return lay;
    };
    QGridLayout* tab0 = page(" 静噪,接收响应,频偏,SQL参数");
    QGridLayout* tab1 = page("其它参数");
    QGridLayout* tab2 = page("菜单");

    auto frame = [](const QString& title, const char* obj, int perColumn) {
        auto* box = new QGroupBox(title);
        box->setObjectName(obj);
        return std::make_shared<Frame>(Frame{box, new QGridLayout(box), perColumn});
    };
    const char* const kSqlTitles[3] = {"静噪 134--174MHz", "静噪 200--260MHz", "静噪 400--520MHz"};
    std::shared_ptr<Frame> sql[3];
    for (int b = 0; b < 3; ++b) {
        sql[b] = frame(kSqlTitles[b], "fraSql", 2);
        sql[b]->grid->addWidget(new QLabel("宽带"), 1, 0);
        sql[b]->grid->addWidget(new QLabel("窄带"), 2, 0);
        tab0->addWidget(sql[b]->box, b, 0, 1, 2);
    }
    auto dev = frame("频偏", "fra134174", 1);
    const char* const kBandTitles[3] = {"VHF-- 134-174MHz", "VHF-- 200-260MHz", "UHF-- 400-520MHz"};
    std::shared_ptr<Frame> devBand[3];
    // Two bands side by side and the third under them: all three in a row would make the page
    // wider than a screen.
    for (int b = 0; b < 3; ++b) {
        devBand[b] = frame(kBandTitles[b], "fraDevBand", 3);
        dev->grid->addWidget(devBand[b]->box, b / 2, b % 2);
    }
    tab0->addWidget(dev->box, 3, 0, 1, 2);
    auto sqlPara = frame("SQL参数", "fraSqlPara", 9);
    fraSqlPara = sqlPara->box;
    auto resp = frame("接收响应和频偏", "fraRxRespDev", 7);
    fraRxRespDev = resp->box;
    tab0->addWidget(sqlPara->box, 4, 0);
    tab0->addWidget(resp->box, 4, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [this](const QString& text, const char* obj) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(obj);
        return b;
    };
    auto* cmdSqlPara = button("SQL参数", "cmdSqlPara");
    auto* cmdRespDevSql = button("接收响应和频偏", "cmdRespDevSql");
    auto* cmdMenuAdjust = button("菜单", "cmdMenuAdjust");
    buttons->addWidget(cmdSqlPara);
    buttons->addWidget(cmdRespDevSql);
    buttons->addWidget(cmdMenuAdjust);
    buttons->addStretch();
    tab0->addLayout(buttons, 5, 0, 1, 2);
    connect(cmdSqlPara, &QPushButton::clicked, this, &frmAdjMore::cmdSqlPara_Click);
    connect(cmdRespDevSql, &QPushButton::clicked, this, &frmAdjMore::cmdRespDevSql_Click);
    connect(cmdMenuAdjust, &QPushButton::clicked, this, &frmAdjMore::cmdMenuAdjust_Click);

    auto reg65 = frame("REG:65H", "fraReg65H", 3);
    fraReg65H = reg65->box;
    auto wide65 = frame("宽带", "fraReg65HWide", 2);
    auto narr65 = frame("窄带", "fraReg65HNarr", 2);
    reg65->grid->addWidget(wide65->box, 0, 0);
    reg65->grid->addWidget(narr65->box, 0, 1);
    auto* cmdReg65H_Def = button("默认", "cmdReg65H_Def");
    reg65->grid->addWidget(cmdReg65H_Def, 1, 0);
    connect(cmdReg65H_Def, &QPushButton::clicked, this, [] { StoreReg65Default(FlashView()); });
    auto reg34 = frame("REG:34H", "fraReg34H", 7);
    fraReg34H = reg34->box;
    auto bat = frame("电池参数", "fraBatPara", 6);
    auto pwr = frame("1846S功率输出", "fraBatPara", 3);
    auto time = frame("时间", "fraBatPara", 4);
    auto other = frame("其它", "fraBatPara", 6);
    tab1->addWidget(reg65->box, 0, 0);
    tab1->addWidget(reg34->box, 1, 0);
    tab1->addWidget(bat->box, 0, 1, 2, 1);
    tab1->addWidget(pwr->box, 2, 0);
    tab1->addWidget(time->box, 2, 1);
    tab1->addWidget(other->box, 3, 0, 1, 2);

    auto menu = frame("菜单", "fraAdjMenu", 1);
    fraAdjMenu = menu->box;
    vsfgGridMenu = new QTableWidget(menu->box);
    vsfgGridMenu->setObjectName("vsfgGridMenu");
    vsfgGridMenu->setMinimumHeight(400);
    vsfgGridMenu->setItemDelegateForColumn(1, new MenuCellDelegate(this, vsfgGridMenu));
    menu->grid->addWidget(vsfgGridMenu, 0, 0);
    tab2->addWidget(menu->box, 0, 0);

    QHBoxLayout* pairRow = nullptr;
    for (const AdjField& f : AdjMoreFields()) {
        const QString name = f.name;
        if (f.control == AdjControl::MenuCell) continue;
        std::shared_ptr<Frame> to;
        if (name == "cboSqlWide" || name == "cboSqlNarrow") {
            const int b = f.index < 5 ? 0 : f.index < 12 ? 1 : f.index < 25 ? 2 : (f.index - 25) / 2;
            const int first = b == 0 ? 0 : b == 1 ? 5 : 12, last = b == 0 ? 4 : b == 1 ? 11 : 24;
            const int col =
                f.index <= last ? f.index - first + 1 : (last - first + 2) + (f.index - 25 - 2 * b);
            if (name == "cboSqlWide") sql[b]->grid->addWidget(new QLabel(SqlColumn(f.index)), 0, col);
            sql[b]->grid->addWidget(makeControl(f, sql[b]->box), name == "cboSqlWide" ? 1 : 2, col);
            continue;
        }
        if (name.startsWith("hsc")) {
            const int b = name.endsWith("134174") ? 0 : name.endsWith("200260") ? 1 : 2;
            const int col = name.contains("Narrow") ? 4 : 0;
            auto* grid = devBand[b]->grid;
            grid->addWidget(new QLabel(FieldLabel(f)), f.index, col);
            grid->addWidget(makeControl(f, devBand[b]->box), f.index, col + 1);
            auto* text = new QLineEdit(devBand[b]->box);
            text->setFixedWidth(44);
            devText[{name, f.index}] = text;
            grid->addWidget(text, f.index, col + 2);
            continue;
        }
        if (name == "cboCdVoiSub") {
            // Beside the (1) scroll bar of band i / 2, wide or narrow by i % 2.
            devBand[f.index / 2]->grid->addWidget(makeControl(f, devBand[f.index / 2]->box), 1,
                                                  f.index % 2 ? 7 : 3);
            continue;
        }
        if (name == "cboReg5A") {
            // A column from (4) at the top down to (0).
            sqlPara->grid->addWidget(new QLabel(FieldLabel(f)), 4 - f.index, 0);
            sqlPara->grid->addWidget(makeControl(f, sqlPara->box), 4 - f.index, 1);
            continue;
        }
        if (name == "cboSqlThreshold") {
            // Rows of four (the last of two), the index rising from right to left.
            const int row = f.index / 4, inRow = row == 4 ? 2 : 4;
            if (f.index % 4 == 0) sqlPara->grid->addWidget(new QLabel(FieldLabel(f)), row, 2);
            sqlPara->grid->addWidget(makeControl(f, sqlPara->box), row, 3 + inRow - 1 - f.index % 4);
            continue;
        }
        if (name == "chkEnableSqlCacl") {
            // From bit 7 at the top down to bit 0.
            sqlPara->grid->addWidget(makeControl(f, sqlPara->box), 7 - f.index, 7);
            continue;
        }
        if (name == "cboRxResp42H" || name == "cboRxResp43H" ||
            (name == "cboBatVoltPara" && f.index >= 2 && f.index <= 4)) {
            // The high byte beside its low byte; battery values (1)-(4) share one unlabelled row.
            pairRow->addWidget(makeControl(f, pairRow->parentWidget()));
            continue;
        }
        if (name == "cboRxResp42L" || name == "cboRxResp43L" || (name == "cboBatVoltPara" && f.index == 1)) {
            std::shared_ptr<Frame> in = name == "cboBatVoltPara" ? bat : resp;
            auto* row = new QWidget(in->box);
            pairRow = new QHBoxLayout(row);
            pairRow->setContentsMargins(0, 0, 0, 0);
            pairRow->addWidget(makeControl(f, row));
            in->add(name == "cboBatVoltPara" ? nullptr : new QLabel(FieldLabel(f)), row);
            continue;
        }
        if (name.startsWith("cboReg65H"))
            to = name.endsWith("Wide") ? wide65 : narr65;
        else if (name.contains("Reg34"))
            to = reg34;
        else if (name == "cboBatVoltPara")
            to = bat;
        else if (name == "cboRda1846SPwrOutput")
            to = pwr;
        else if (name == "cboTimeTone")
            to = time;
        else if (name.startsWith("chkOff") || name == "chkSoftMute" || name == "cboMuteTime" ||
                 name == "cboSoftMuteGain")
            to = other;
        else
            to = resp;
        QWidget* c = makeControl(f, to->box);
        to->add(f.control == AdjControl::Check ? nullptr : new QLabel(FieldLabel(f)), c);
    }
    auto* reg34Def = button("默认", "cmdReg34H_Def");
    reg34->add(nullptr, reg34Def);
    connect(reg34Def, &QPushButton::clicked, this, [] { StoreReg34Default(FlashView()); });
    // A box that nothing reads.
    other->add(nullptr, new QCheckBox("VS(默认不打勾)", other->box));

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

QWidget* frmAdjMore::makeControl(const AdjField& f, QWidget* parent) {
    const QString name = f.name;
    QWidget* w = nullptr;
    if (f.control == AdjControl::Check) {
        auto* box = new QCheckBox(FieldLabel(f), parent);
        connect(box, &QCheckBox::clicked, this, [this, &f](bool on) { store(f, on ? 1 : 0); });
        w = box;
    } else if (f.control == AdjControl::Scroll) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setRange(0, f.count - 1);
        bar->setMinimumWidth(120);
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
