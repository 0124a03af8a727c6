#pragma once

#include "forms/card/cardsupport.h"
#include "forms/common/datamodules.h"

#include <QWidget>

#include <functional>
#include <span>

namespace forms {

// A card page over one detail of the receivable, notes or promises: an add
// button above a grid of its rows, each row written at once inside the card
// transaction.
class DetailPage : public QWidget {
    Q_OBJECT
public:
    widgets::GridView& view() const { return *view_; }
    QPushButton* addButton() const { return addButton_; }

protected:
    // A shown column; without a name it is called after the view and its field.
    struct Column {
        const char* name;
        const char* field;
        const char* caption;
        int width;
        bool editable;
    };

    DetailPage(DataModules& modules, db::DataSet& rows, const QString& addCaption, const char* addName,
               const QString& viewName, const QString& viewCaption, QWidget* parent);

    void addColumns(std::span<const Column> columns);
    // A column of buttons that runs the command when one is clicked.
    void addCommandColumn(const char* name, const QString& text, std::function<void()> command);
    // Binds the view to the rows and lays the page out; the columns come first.
    void finish();

    db::DataSet& rows() const { return rows_; }
    data::TFrm_DataModule& company() const { return *modules_.company; }
    // What was typed into the card's fields goes into its row; see keepCardEdits.
    bool keepCardEdits() const { return forms::keepCardEdits(window(), company()); }
    // A new row for the card's receivable, by the signed-in user, stamped in the given field.
    void addRow(const QString& stampField);
    // Asks, then deletes the current row; false when nothing was deleted.
    bool removeCurrent();

private:
    virtual void addClicked() = 0;

    DataModules& modules_;
    db::DataSet& rows_;
    QPushButton* addButton_;
    widgets::GridView* view_;
    int nextPosition_ = 0;
};

} // namespace forms
