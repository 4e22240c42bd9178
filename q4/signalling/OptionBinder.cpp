/*
 * Carries values between Qt widgets and the image. Once Bind has registered the widgets by name,
 * Load passes what LoadField decodes to Show, and Store passes what Read collects to StoreField.
 * The widget's runtime class, not the row's kind, decides how a value is moved. Bind a table's
 * controls before storing it, because Read gives a default FieldValue for a missing one.
 */
#include "q4/signalling/OptionBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace q4 {

namespace {
constexpr int kCodeColumn = 1;
}

void SetBoxText(QLineEdit* box, const QString& text) {
    // The key filter meets typed keys only, so a loaded text keeps every character.
    const QSignalBlocker block(box);
    box->setText(text);
}

void OptionBinder::Bind(const char* control, QWidget* widget) {
    // A second Bind under the same name replaces the first. The map does not own the widgets, so
    // they must outlive their use here.
    controls_[control] = widget;
}

QWidget* OptionBinder::Control(const char* control) const {
    const auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second;
}

void OptionBinder::FillLists(std::span<const OptionField> rows) const {
    for (const OptionField& row : rows) {
        auto* list = qobject_cast<QComboBox*>(Control(row.control));
        if (!list || row.entries.empty()) continue;
        const QSignalBlocker block(list);
        // Clearing a combo box drops its selection, so the index is kept and set again on the
        // translated entries.
        const int index = list->currentIndex();
        list->clear();
        list->addItems(EntryTexts(row));
        list->setCurrentIndex(index);
    }
}

FieldValue OptionBinder::Read(const OptionField& row) const {
    FieldValue v;
    QWidget* w = Control(row.control);
    if (auto* list = qobject_cast<QComboBox*>(w)) v.index = list->currentIndex();
    if (auto* check = qobject_cast<QCheckBox*>(w)) v.index = check->isChecked() ? 1 : 0;
    if (auto* box = qobject_cast<QLineEdit*>(w)) v.text = box->text();
    // A cell that has no item yet leaves the text at its default.
    if (auto* grid = qobject_cast<QTableWidget*>(w))
        if (QTableWidgetItem* item = grid->item(row.cell, kCodeColumn)) v.text = item->text();
    return v;
}

void OptionBinder::Show(const OptionField& row, const FieldValue& value) const {
    QWidget* w = Control(row.control);
    if (!w) return;
    const QSignalBlocker block(w);
    if (auto* list = qobject_cast<QComboBox*>(w)) list->setCurrentIndex(value.index);
    if (auto* check = qobject_cast<QCheckBox*>(w)) check->setChecked(value.index != 0);
    if (auto* box = qobject_cast<QLineEdit*>(w)) SetBoxText(box, value.text);
    if (auto* grid = qobject_cast<QTableWidget*>(w)) {
        QTableWidgetItem* item = grid->item(row.cell, kCodeColumn);
        // Grid cells start without items, so the first value shown creates one; setItem hands its
        // ownership to the grid.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(row.cell, kCodeColumn, item);
        }
        item->setText(value.text);
    }
}

void OptionBinder::Load(std::span<const OptionField> rows, const ImageView& image) const {
    for (const OptionField& row : rows)
        if (FieldActive(row, image)) Show(row, LoadField(row, image));
}

// The form test runs against the image as already changed by earlier rows, so a row that sets a
// form bit must come before the rows depending on it.
void OptionBinder::Store(std::span<const OptionField> rows, const ImageView& image) const {
    for (const OptionField& row : rows)
        if (FieldActive(row, image)) StoreField(row, Read(row), image);
}

}  // namespace q4
