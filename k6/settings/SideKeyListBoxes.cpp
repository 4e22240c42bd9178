#include "k6/settings/SideKeyListBoxes.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include "k6/link/Images.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/SideKeys.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kVisibleRows = 8;

const SideKeyList& row(int list) {
    return SideKeyLists()[static_cast<std::size_t>(list)];
}

// Wide enough for the longest entry of any language, so a user reads every function whole.
void fitToEntries(QListWidget* box, const SideKeyList& list) {
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (const QString& text : SideKeyEntries(list)) widest = std::max(widest, fm.horizontalAdvance(text));
    const int checkAndMargins = 3 * fm.height();
    box->setFixedWidth(widest + checkAndMargins + box->verticalScrollBar()->sizeHint().width() +
                       2 * box->frameWidth());
}

// Whole rows only, so no entry shows cut in half at the bottom.
void fitRows(QListWidget* box) {
    if (box->count() > 0) box->setFixedHeight(kVisibleRows * box->sizeHintForRow(0) + 2 * box->frameWidth());
}

}  // namespace

SideKeyListBoxes::SideKeyListBoxes(QWidget* parent) : QObject(parent) {
    for (int i = 0; i < kLists; ++i) {
        auto* box = new QListWidget(parent);
        box->setObjectName(QString::fromLatin1(row(i).name));
        box->setSelectionMode(QAbstractItemView::SingleSelection);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fitToEntries(box, row(i));
        listSk[static_cast<std::size_t>(i)] = box;
        connect(box, &QListWidget::itemClicked, this,
                [this, i](QListWidgetItem* item) { entryClicked(i, item); });
        connect(box, &QListWidget::itemChanged, this,
                [this, i](QListWidgetItem* item) { entryClicked(i, item); });
    }
}

void SideKeyListBoxes::load() {
    for (int i = 0; i < kLists; ++i) load(i);
}

void SideKeyListBoxes::load(int list) {
    const SideKeyList& r = row(list);
    QListWidget* box = listSk[static_cast<std::size_t>(list)];
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QString& text : SideKeyEntries(r)) {
        auto* item = new QListWidgetItem(text, box);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const ImageView flash = FlashView();
    const SideKeyLoad decoded = DecodeSideKey(r, flash.u8(r.addr));
    if (decoded.write) flash.setU8(r.addr, *decoded.write);
    fitRows(box);
    box->item(decoded.entry)->setCheckState(Qt::Checked);
    box->setCurrentRow(decoded.entry);
}

// A click on an entry and a click on its box (or Space) both choose it. A click on the box
// alone does not make its entry the current one, so it is made current here before the event
// reads it.
void SideKeyListBoxes::entryClicked(int list, QListWidgetItem* item) {
    if (list < 0 || list >= kLists) return;
    if (item) listSk[static_cast<std::size_t>(list)]->setCurrentItem(item);
    click(list);
}

void SideKeyListBoxes::click(int list) {
    if (list < 0 || list >= kLists) return;
    const SideKeyList& r = row(list);
    QListWidget* box = listSk[static_cast<std::size_t>(list)];
    const auto byte = EncodeSideKey(r, box->currentRow());
    if (!byte) return;
    FlashView().setU8(r.addr, *byte);
    checkOnly(box, *byte);
    ShowSettingsBytes();
}

// The list's own check changes must not come back as clicks: an unchecked entry would be
// made current and stored.
void SideKeyListBoxes::checkOnly(QListWidget* box, int entry) {
    const QSignalBlocker quiet(box);
    for (int i = 0; i < box->count(); ++i)
        box->item(i)->setCheckState(i == entry ? Qt::Checked : Qt::Unchecked);
}

}  // namespace k6
