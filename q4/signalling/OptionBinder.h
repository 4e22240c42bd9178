#pragma once

#include <QString>

#include <map>
#include <span>
#include <string>

#include "q4/signalling/OptionFields.h"

class QWidget;
class QLineEdit;

namespace q4 {

// Puts a text into a box without passing its key filter: loaded text shows as stored.
void SetBoxText(QLineEdit* box, const QString& text);

// Binds the rows of the option tables to their controls by name and moves values between them
// and the image: one loader and one storer for every page.
class OptionBinder {
public:
    // A combo box, check box, line edit or grid (QTableWidget, cells in column 1).
    void Bind(const char* control, QWidget* widget);
    QWidget* Control(const char* control) const;

    // The entries of every list of the rows, in the current language; selections stay.
    void FillLists(std::span<const OptionField> rows) const;
    // Image -> controls, signals blocked; rows of the form the image does not select are skipped.
    void Load(std::span<const OptionField> rows, const ImageView& image) const;
    // Controls -> image, in row order.
    void Store(std::span<const OptionField> rows, const ImageView& image) const;

    FieldValue Read(const OptionField& row) const;
    void Show(const OptionField& row, const FieldValue& value) const;

private:
    std::map<std::string, QWidget*> controls_;
};

}  // namespace q4
