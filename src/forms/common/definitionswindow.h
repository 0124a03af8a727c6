#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QVariant>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace db {
class DataSet;
}

namespace widgets {
class EnterAsTab;
class GridView;
class PropertyGrid;
} // namespace widgets

namespace forms {

// What the company and user definitions share: a list page with a read-only
// grid over one catalogue data set and a bar of commands ending in "Kapat", a
// details page with a vertical grid over the same row and "Kaydet" and
// "İptal", the states Browsing, Adding and Changing, and the steps that end
// an edit on the catalogue's one transaction. The window is left only
// through "Kapat"; an edit not saved with "Kaydet" is taken back whatever
// else ends the window.
class DefinitionsWindow : public QDialog {
    Q_OBJECT
public:
    ~DefinitionsWindow() override;

    enum class Mode { Browsing, Adding, Changing };
    Mode mode() const { return mode_; }

    QTabWidget* pages() const { return pages_; }
    widgets::GridView* listGrid() const { return listGrid_; }
    widgets::PropertyGrid* detailsGrid() const { return detailsGrid_; }

protected:
    struct Design {
        const char* name;
        QString caption;
        QString listTab;
        QString detailsTab;
        QIcon rowImage;
        QColor alternateRows;
        int captionWidth;
    };
    DefinitionsWindow(const Design& design, db::DataSet& dataSet, QWidget* parent);

    db::DataSet& dataSet() const { return dataSet_; }
    // Design: the list's columns and commands, then the note beside "Kaydet".
    void addListColumn(const char* name, const QString& caption, const QString& field, int width,
                       bool masked = false);
    QPushButton* addListCommand(const QString& caption, const char* name, int width, bool bold);
    void setDetailsNote(const QString& text);
    // Binds the list to the data set and opens it.
    void finishDesign();

    // The details page with the grid, "Kaydet" and "İptal" enabled, the focus
    // in the given row; "Kapat" and the list wait until the edit of the
    // current row ends.
    void startEditing(Mode mode, const QString& firstRow);
    // Moves the data set back to the row being edited, so that "Kaydet" checks
    // and saves that row and no other.
    void returnToEditedRow();
    // Whether a row other than the edited one holds what the sign-in tells rows
    // apart by (`holders`: the IDs of the rows holding it). If one does, shows
    // `refusal` and opens `row` again, and "Kaydet" goes no further.
    bool heldElsewhere(const QVariantList& holders, const QString& refusal, const QString& row);
    // Back to Browsing on the list page.
    void showBrowsing();
    // Refreshes the current row, then reads the list again from its first row.
    void rereadList();
    // Posts what is pending and commits the catalogue's work.
    void commitChanges();

    virtual void shown();
    virtual void saveClicked() = 0;
    virtual void cancelClicked();
    virtual void closeClicked();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

    QTabWidget* pages_;
    widgets::GridView* listGrid_;
    widgets::PropertyGrid* detailsGrid_;
    QPushButton* closeButton_;  // "Kapat"
    QPushButton* saveButton_;   // "Kaydet"
    QPushButton* cancelButton_; // "İptal"

private:
    // A page: the content above a dark bar whose commands go into `commands`.
    static QWidget* page(const char* name, QWidget* content, QHBoxLayout*& commands);
    // Cancels the pending change and rolls back the catalogue's work.
    void undoChanges();

    db::DataSet& dataSet_;
    Mode mode_ = Mode::Browsing;
    QVariant editedKey_;
    QHBoxLayout* listCommands_ = nullptr;
    QLabel* note_ = nullptr;
    widgets::EnterAsTab* enterAsTab_ = nullptr;
};

} // namespace forms
