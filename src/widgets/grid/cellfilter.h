#pragma once

#include <QString>
#include <QStringView>

namespace widgets {

// The value typed into a grid's filter row. Cells are compared in Turkish
// lower case; a value holding "%" or "_" is a LIKE pattern ("%" any run of
// characters, "_" any one character), any other value must equal the cell.
class CellFilter {
public:
    explicit CellFilter(const QString& typed);

    bool isEmpty() const { return lowered_.isEmpty(); }
    bool isPattern() const { return pattern_; }
    const QString& lowered() const { return lowered_; }
    // `lowerCell` must already be in Turkish lower case (see core::foldCase).
    bool matches(QStringView lowerCell) const;

private:
    QString lowered_;
    bool pattern_ = false;
};

} // namespace widgets
