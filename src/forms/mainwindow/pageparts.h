#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace db {
class DataSet;
}

namespace widgets {
class DateEdit;
class GridView;
} // namespace widgets

namespace forms {

// A shown column of a page's grid over a data set column.
struct PageColumn {
    QString field;
    QString caption;
    int width;
    bool summed = false; // its exact sum in the footer
};

// A read-only grid of the main window's pages over `rows`, every column
// sortable, named for screen readers.
widgets::GridView* pageGrid(const QString& name, const QString& accessibleName,
                            const std::vector<PageColumn>& columns, db::DataSet& rows);

// Runs `open` on Enter in the view, as a double click does.
void openOnEnter(widgets::GridView& view, const std::function<void()>& open);

// A page of the main window that shows its data as of a day: the bar above
// with "Tarih :" and its editor, today to begin with, then the page's
// buttons; below it the page's grids. The page reads its data again when the
// day changes and each time the bar brings it up, so that it shows what was
// done elsewhere since.
class DayPage : public QWidget {
    Q_OBJECT
public:
    const QDate& day() const { return day_; }
    // Reads the page again as of `day`.
    void setDay(const QDate& day);
    virtual void refresh() = 0;

protected:
    DayPage(const QString& name, QWidget* parent);

    // The page's buttons after the date, and the column under the bar.
    QHBoxLayout& commands() const { return *commands_; }
    QVBoxLayout& body() const { return *body_; }

    void showEvent(QShowEvent* event) override;

private:
    QDate day_ = QDate::currentDate();
    widgets::DateEdit* dayEditor_ = nullptr;
    QHBoxLayout* commands_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

} // namespace forms
