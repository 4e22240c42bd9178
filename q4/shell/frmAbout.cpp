/*
 * Builds the about box at a fixed size, with its texts taken from the string table at
 * construction, so a new box shows the current language.
 */
#include "q4/shell/frmAbout.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "q4/core/StringTable.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

const QString kProgram = QStringLiteral("Q4");
const QString kVersion = QStringLiteral("2.1");
const QDate kReleaseDate(2012, 8, 10);

}  // namespace

QString AboutText() {
    // The date follows the system's locale, not the language chosen in the program.
    const QString release = QLocale::system().toString(kReleaseDate, QLocale::ShortFormat);
    // The empty string in the list becomes a blank line between the name and the version.
    return QStringList{
        kProgram + QLatin1Char(' ') + Text(1323), Text(1324) + QLatin1Char(' ') + kProgram, QString(),
        Text(1325) + QLatin1Char(' ') + kVersion, Text(1326) + QLatin1Char(' ') + release,
    }
        .join(QStringLiteral("\r\n"));
}

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setFixedSize(TwipsSize(5355, 2820));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);
    setWindowIcon(QIcon());
    setWindowTitle(Text(1334) + QLatin1Char(' ') + kProgram);

    lblAbout = new QLabel(AboutText(), this);
    lblAbout->setGeometry(TwipsRect(840, 120, 3735, 1935));
    lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image1 = new QFrame(this);
    Image1->setFrameShape(QFrame::HLine);
    // 5535 twips are 369 pixels against a window width of 357, so the line runs to the right edge
    // and is clipped there.
    Image1->setGeometry(TwipsRect(0, 2040, 5535, 45));

    CmdOk = new QPushButton(Text(1102), this);
    CmdOk->setGeometry(TwipsRect(2160, 2280, 975, 375));
    // Enter presses this button, which closes the box.
    CmdOk->setDefault(true);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace q4
