/*
 * Finds texts that a window shows cut off. For each visible widget, it compares the text's width
 * in that widget's own font with the room the widget gives. cutTexts walks every child widget and
 * picks one check by type. Grids go to gridCuts, which checks the column headers of the main and
 * pinned tables and reports any cell hint that holds a date. Each hit is collected as the object
 * name and the text.
 */
#include "cuttexts.h"

#include "widgets/grid/gridheader.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

namespace {

bool looksLikeDate(const QString& text) {
    // The pattern is not anchored, so it finds a date such as 05.09.2024 anywhere in the text.
    static const QRegularExpression date(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"));
    return date.match(text).hasMatch();
}

int advance(const QWidget* w, QString text) {
    // Ampersands mark mnemonics and are not drawn, so "&Tamam" is measured as "Tamam".
    text.remove(QLatin1Char('&'));
    return w->fontMetrics().horizontalAdvance(text);
}

QString entry(const QWidget* w, const QString& text) {
    return w->objectName() + QStringLiteral(": ") + text;
}

void gridCuts(const widgets::GridView* view, QStringList& cut) {
    for (const widgets::GridTable* table : {&view->mainTable(), &view->pinnedTable()}) {
        const widgets::GridHeader& header = table->header();
        // The margin is counted on both sides of the caption. For example, a 60-pixel caption with
        // a 4-pixel margin needs 68 pixels of section.
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int logical = 0; logical < header.count(); ++logical) {
            // Sections of a table that is not visible are skipped as well.
            if (header.isSectionHidden(logical) || !table->isVisible())
                continue;
            const QString caption = table->model()->headerData(logical, Qt::Horizontal).toString();
            if (advance(&header, caption) + 2 * margin > header.sectionSize(logical))
                cut << entry(view, caption);
        }
    }
    for (int row = 0; row < view->rowCount(); ++row)
        for (int index = 0; index < view->columnCount(); ++index) {
            // Any date-like hint in a visible column counts as a cut date. Hidden columns give an
            // empty hint, which never matches.
            const QString hint = view->column(index).visible ? view->cellHint(row, index) : QString();
            if (looksLikeDate(hint))
                cut << entry(view, hint);
        }
}

} // namespace

QStringList cutTexts(QWidget* window) {
    QStringList cut;
    // findChildren searches recursively, so nested widgets are checked too. Each widget gets only
    // the first check whose type fits it.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* view = qobject_cast<const widgets::GridView*>(w)) {
            gridCuts(view, cut);
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Word-wrapped labels break their lines instead of cutting them, so they are skipped.
            if (!label->wordWrap() && advance(label, label->text()) > label->contentsRect().width())
                cut << entry(label, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // The frame and the style's padding take four pixels a side.
            if (advance(button, button->text()) + 8 > button->width())
                cut << entry(button, button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (advance(group, group->title()) > group->width())
                cut << entry(group, group->title());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            // The frame and the text margins take two pixels a side each.
            if (looksLikeDate(edit->text()) && advance(edit, edit->text()) + 8 > edit->width())
                cut << entry(edit, edit->text());
        }
    }
    return cut;
}
