#pragma once

#include <QWidget>

class QListWidget;

namespace k6 {

// The error list window. Nothing in the program loads it (ReportError records nothing), so it
// is never seen; loading it shows it, modeless.
class frmShowErr : public QWidget {
    Q_OBJECT
public:
    explicit frmShowErr(QWidget* parent = nullptr);

    QListWidget* listShowErr = nullptr;
};

}  // namespace k6
