#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <vector>

class QGridLayout;
class QLabel;

namespace db {
class DataSet;
}

namespace widgets {

class TextEdit;

// A vertical grid over the current row of a data set: one row per column,
// the caption at the left and the value's editor at the right, values in
// bold blue. It never moves the data set to another row. Tab moves from row
// to row, leaving out read-only rows; the grid starts disabled, for a
// command to enable it.
class PropertyGrid : public QFrame {
    Q_OBJECT
public:
    struct Row {
        QString name;    // the row's object name
        QString caption; // also the editor's accessible name
        QString column;  // the data set column; a password row leaves it to the caller
        QColor captionColour = Qt::black;
        bool boldCaption = false;
        bool readOnly = false; // shown only: takes no focus and no input
        bool password = false; // shown as password characters and bound to no column
    };

    PropertyGrid(const QString& name, db::DataSet& dataSet, QWidget* parent = nullptr);

    void setCaptionWidth(int pixels);
    int captionWidth() const { return captionWidth_; }
    TextEdit* addRow(const Row& row);

    TextEdit* editor(const QString& rowName) const;
    QLabel* caption(const QString& rowName) const;
    // Focuses a row's editor with its text selected, so that typing replaces it.
    void openRow(const QString& rowName);

private:
    struct Entry {
        QString name;
        QLabel* caption;
        TextEdit* editor;
    };
    const Entry* find(const QString& rowName) const;

    db::DataSet& dataSet_;
    QGridLayout* layout_;
    std::vector<Entry> rows_;
    int captionWidth_ = 110;
};

} // namespace widgets
