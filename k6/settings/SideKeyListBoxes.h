#pragma once

#include <QObject>

#include <array>

class QListWidget;
class QListWidgetItem;
class QWidget;

namespace k6 {

// The side-key lists as list boxes with a check box per entry, walked from the table in
// SideKeys.h: one load and one click event serve all four.
class SideKeyListBoxes : public QObject {
    Q_OBJECT
public:
    static constexpr int kLists = 4;

    // Builds the lists as children of `parent`, empty until the first load.
    explicit SideKeyListBoxes(QWidget* parent);

    // Every list emptied, refilled and its byte's entry checked; writes a byte only when it
    // names no entry.
    void load();
    // The Click event of list `list` (table order): the current entry becomes the one checked
    // entry and its index the byte.
    void click(int list);

    // In table order: listSk1Short, listSk1Long, listSk2Short, listSk2Long.
    std::array<QListWidget*, kLists> listSk{};

private:
    void load(int list);
    void entryClicked(int list, QListWidgetItem* item);
    void checkOnly(QListWidget* box, int entry);
};

}  // namespace k6
