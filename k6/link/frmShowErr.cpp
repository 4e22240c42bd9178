/*
 * Builds a window filled by one list, with sizes given in twips, enters it in the exit order and
 * shows it on construction.
 */
#include "k6/link/frmShowErr.h"

#include <QListWidget>

#include "k6/platform/Twips.h"
#include "k6/state/ExitOrder.h"

namespace k6 {

frmShowErr::frmShowErr(QWidget* parent) : QWidget(parent) {
    JoinExitOrder(*this, ExitRank::frmShowErr);
    setWindowTitle(QStringLiteral("Notice"));
    resize(TwipsSize(10905, 7665));
    listShowErr = new QListWidget(this);
    listShowErr->setGeometry(TwipsRect(60, 150, 10785, 7275));
    show();
}

}  // namespace k6
