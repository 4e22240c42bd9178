/*
 * Measures captions and table cells against the pixel width they have, so a layout test can list
 * the texts that do not fit. ClippedTexts walks a widget tree and applies a different rule to each
 * kind of widget, while ClippedCells goes through the model of one table. Both return one entry
 * per text that is too wide, with the pixels needed and available. ClippedTexts looks only at
 * widgets that are on screen, so show the window before calling it.
 */
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QWidget>
#include <string>
#include "k6/texts/SoftFaceText.h"

namespace k6::test {

// Case names for suites run once per interface language, so a failure names the language.
inline std::string LanguageCaseName(const ::testing::TestParamInfo<int>& info) {
    // GoogleTest accepts only letters, digits and underscores in a case name. A language without a
    // name here falls back to its number, so 7 gives Language7 and names stay distinct.
    switch (info.param) {
        case kLangSimplifiedChinese:
            return "Simplified";
        case kLangTraditionalChinese:
            return "Traditional";
        case kLangEnglish:
            return "English";
        default:
            return "Language" + std::to_string(info.param);
    }
}

// Every visible label, button, check box, group box title, tab and column caption under root whose
// text is wider than the room it has, as "class 'text'" entries; empty when nothing clips.
inline QStringList ClippedTexts(QWidget* root) {
    QStringList clipped;
    // The & that marks a shortcut letter takes no width on screen, so it is removed before
    // measuring.
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    const auto add = [&](const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            clipped << QStringLiteral("%1 '%2' needs %3 px, has %4")
                           .arg(QString::fromLatin1(w->metaObject()->className()), text)
                           .arg(need)
                           .arg(room);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so root is added to be measured too.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) && w != root) continue;
        // False as well when an ancestor is hidden, so a root that was never shown yields an empty
        // list.
        if (!w->isVisible()) continue;
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapping label breaks its lines to fit, and the markup of rich text would be
            // counted as width.
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
            // Each line is measured on its own, because only the widest one decides whether the
            // label clips.
            const QString text = plain(label->text());
            for (const QString& line : text.split(QLatin1Char('\n')))
                add(w, line, fm.horizontalAdvance(line), label->contentsRect().width() - 2 * label->margin());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (box->text().isEmpty()) continue;
            // The caption shares the width with the box and the gap after it: with 13 and 6 px for
            // these, a 50 px caption needs 69.
            const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                                  box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            add(w, box->text(), indicator + fm.horizontalAdvance(plain(box->text())), box->width());
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (radio->text().isEmpty()) continue;
            const int indicator =
                radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
                radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
            add(w, radio->text(), indicator + fm.horizontalAdvance(plain(radio->text())), radio->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Check boxes and radio buttons are abstract buttons too, so their branches must stay
            // ahead of this one. Buttons that sit inside a tab bar are left out.
            if (button->text().isEmpty() || qobject_cast<QTabBar*>(w->parentWidget())) continue;
            // Half of this is added below, so a style metric of 6 makes 12 here and adds 6 px to
            // the text.
            const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            add(w, button->text(), fm.horizontalAdvance(plain(button->text())) + margin / 2, button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            add(w, group->title(), fm.horizontalAdvance(plain(group->title())) + 8, group->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QString text = plain(tabs->tabText(i));
                add(w, text, fm.horizontalAdvance(text), tabs->tabRect(i).width());
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model()) continue;
            const QFontMetrics hfm(header->font());
            for (int c = 0; c < header->count(); ++c) {
                // A hidden section has size 0, so its caption would be reported as clipped.
                if (header->isSectionHidden(c)) continue;
                const QString text = header->model()->headerData(c, Qt::Horizontal).toString();
                for (const QString& line : text.split(QLatin1Char('\n')))
                    add(w, line, hfm.horizontalAdvance(line) + 6, header->sectionSize(c));
            }
        }
    }
    return clipped;
}

// The cells of a table whose text is wider than their column.
inline QStringList ClippedCells(QTableView* table) {
    QStringList clipped;
    const QAbstractItemModel* model = table->model();
    // One font serves all cells; a font the model sets for a single cell is not taken into
    // account.
    const QFontMetrics fm(table->font());
    // Goes by the model, so rows that are hidden or scrolled out of view are checked as well.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c)) continue;
            const QString text = model->data(model->index(r, c)).toString();
            if (text.isEmpty()) continue;
            // With the 6 px allowance, a 95 px text needs 101 and is reported in a 100 px column.
            const int need = fm.horizontalAdvance(text) + 6;
            if (need > table->columnWidth(c))
                clipped << QStringLiteral("cell %1,%2 '%3' needs %4 px, has %5")
                               .arg(r)
                               .arg(c)
                               .arg(text)
                               .arg(need)
                               .arg(table->columnWidth(c));
        }
    return clipped;
}

}  // namespace k6::test
