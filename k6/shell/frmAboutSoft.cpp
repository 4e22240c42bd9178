/*
 * Shows the modal about window, with texts from its own three-language table and not from the
 * shared text rows. The constructor creates and places the widgets first and calls InitFace last,
 * because InitFace sets text and fonts on the labels and the button. The current language picks
 * the table row, and the shared UiFontName supplies the font family, so both should be settled
 * before the window is built.
 */
#include "k6/shell/frmAboutSoft.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "k6/platform/Twips.h"
#include "k6/shell/ShellState.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The strings are UTF-8 bytes and have to go through QString::fromUtf8 when they are shown.
struct AboutTexts {
    const char* caption;
    const char* title;
    const char* ok;
    const char* version;
    const char* release;
};

// Simplified Chinese, traditional Chinese, English.
const AboutTexts kAboutTexts[] = {
    {"关于", "Harrowby对讲机编程软件", "确定", "中英文版: V1.0", "发布时间: 2013.05.08"},
    {"關於", "Harrowby對講機編程軟體", "確定", "中英文版: V1.0", "發佈時間: 2013.05.08"},
    {"About", "Harrowby Radio Software", "OK", "Version: V1.0", "Release: 2013.05.08"},
};

constexpr int kTitlePointSize = 14;

// Takes its rectangle in twips and converts it here; the parent owns the label, so nobody has to
// delete it.
QLabel* label(QWidget* parent, const QRect& twips, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

}  // namespace

frmAboutSoft::frmAboutSoft(QWidget* parent) : QDialog(parent) {
    JoinExitOrder(*this, ExitRank::frmAboutSoft);
    setObjectName(QStringLiteral("frmAboutSoft"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(TwipsSize(5685, 3375));
    setBackgroundRole(QPalette::Window);

    fraMain = new QGroupBox(this);
    fraMain->setGeometry(TwipsRect(0, 0, 5655, 3345));
    fraAboutSoft = new QGroupBox(fraMain);
    fraAboutSoft->setGeometry(TwipsRect(30, 60, 5595, 2475));
    lblTitle = label(fraAboutSoft, {120, 240, 5385, 450}, Qt::AlignHCenter);
    lblUseRange = label(fraAboutSoft, {60, 750, 5445, 285}, Qt::AlignHCenter);
    lblVersion = label(fraAboutSoft, {1200, 1230, 4305, 315}, Qt::AlignLeft);
    lblRelease = label(fraAboutSoft, {1200, 1530, 4305, 315}, Qt::AlignLeft);
    lblDescription = label(fraAboutSoft, {1200, 1980, 4305, 315}, Qt::AlignLeft);
    lblRights = label(fraMain, {240, 3960, 4215, 195}, Qt::AlignHCenter);
    cmdOk = new QPushButton(fraMain);
    // The inner group ends at 2535 twips (60 + 2475), so the button at 2640 sits below it.
    cmdOk->setGeometry(TwipsRect(2430, 2640, 1125, 510));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    InitFace();
}

void frmAboutSoft::InitFace() {
    // A reference, so the correction below reaches the shared language and not just this window.
    // It also keeps the table index within 0 to 2: a language of 0 or 4 becomes 3 and selects the
    // last row.
    int& language = CurrentLanguage();
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    const AboutTexts& t = kAboutTexts[language - 1];
    setWindowTitle(QString::fromUtf8(t.caption));
    lblTitle->setText(QString::fromUtf8(t.title));
    cmdOk->setText(QString::fromUtf8(t.ok));
    lblVersion->setText(QString::fromUtf8(t.version));
    lblRelease->setText(QString::fromUtf8(t.release));
    for (QLabel* empty : {lblUseRange, lblDescription, lblRights}) empty->clear();

    for (QWidget* w : std::initializer_list<QWidget*>{lblTitle, cmdOk, lblUseRange, lblVersion, lblRelease,
                                                      lblDescription, lblRights}) {
        // Changing a copy of the widget's own font replaces the family but keeps its size and
        // style.
        QFont f = w->font();
        f.setFamily(Shell().UiFontName);
        w->setFont(f);
    }
    // Starts from the font the loop has just set, so the title keeps the chosen family and gains
    // only bold and the 14-point size.
    QFont title = lblTitle->font();
    title.setBold(true);
    title.setPointSize(kTitlePointSize);
    lblTitle->setFont(title);
}

}  // namespace k6
