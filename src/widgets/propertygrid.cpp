/*
 * Builds a two-column form over one data set, with caption labels on the left and line editors on
 * the right. Each addRow appends one row to a grid layout, in the order added. The rows are also
 * kept in a list that is searched by name to reach a row's editor or caption or to focus it. The
 * frame starts disabled and stays so until setEnabled(true) is called on it.
 */
#include "widgets/propertygrid.h"

#include "widgets/accessible.h"
#include "widgets/dbedits.h"

#include <QGridLayout>
#include <QLabel>

#include <stdexcept>

namespace widgets {

namespace {

// Rows are parted by lines, as the cells of a grid are.
constexpr auto kRowStyle = "border: none; border-bottom: 1px solid #c8c8c8;";

} // namespace

// Only column 1, the editors, takes extra width, and zero spacing lets the rows' bottom borders
// join into unbroken lines.
PropertyGrid::PropertyGrid(const QString& name, db::DataSet& dataSet, QWidget* parent)
    : QFrame(parent), dataSet_(dataSet), layout_(new QGridLayout(this)) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(0);
    layout_->setColumnStretch(1, 1);
    setEnabled(false);
}

// The new width applies to the captions already added as well as to later ones.
void PropertyGrid::setCaptionWidth(int pixels) {
    captionWidth_ = pixels;
    for (const Entry& e : rows_)
        e.caption->setFixedWidth(pixels);
}

TextEdit* PropertyGrid::addRow(const Row& row) {
    auto* editor = new TextEdit;
    editor->setObjectName(row.name + QStringLiteral("Edit"));
    editor->setAccessibleName(accessibleText(row.caption));
    editor->setFrame(false);
    editor->setStyleSheet(QString::fromLatin1(kRowStyle) + QStringLiteral("color: #0000ff;"));
    QFont bold = editor->font();
    bold.setBold(true);
    editor->setFont(bold);
    // Password rows are masked and never bound to the data set, so they hold only what is typed;
    // every other row binds to row.column.
    if (row.password)
        editor->setEchoMode(QLineEdit::Password);
    else
        editor->bind(dataSet_, row.column);
    // Read-only rows also refuse focus, which keeps them out of the tab chain built below.
    if (row.readOnly) {
        editor->setReadOnly(true);
        editor->setFocusPolicy(Qt::NoFocus);
    }

    auto* caption = new QLabel(row.caption);
    caption->setObjectName(row.name);
    caption->setBuddy(editor);
    caption->setFixedWidth(captionWidth_);
    // The caption's height follows the editor's size hint, so both cells of a row line up along
    // their bottom borders.
    caption->setFixedHeight(editor->sizeHint().height());
    caption->setIndent(4);
    caption->setStyleSheet(QString::fromLatin1(kRowStyle) +
                           QStringLiteral("background: #f0f0f0; color: %1;").arg(row.captionColour.name()));
    QFont captionFont = caption->font();
    captionFont.setBold(row.boldCaption);
    caption->setFont(captionFont);

    const int at = static_cast<int>(rows_.size());
    layout_->addWidget(caption, at, 0);
    layout_->addWidget(editor, at, 1);
    // The new row gets no stretch while the empty row below it takes stretch 1, which keeps the
    // rows packed at the top. The previous filler row becomes this real row with stretch 0.
    layout_->setRowStretch(at, 0);
    layout_->setRowStretch(at + 1, 1);
    // Tab follows the rows top to bottom.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->editor->focusPolicy() != Qt::NoFocus) {
            setTabOrder(it->editor, editor);
            break;
        }
    rows_.push_back({row.name, caption, editor});
    return editor;
}

// Linear search by name; when names repeat, the first row added wins.
const PropertyGrid::Entry* PropertyGrid::find(const QString& rowName) const {
    for (const Entry& e : rows_)
        if (e.name == rowName)
            return &e;
    return nullptr;
}

TextEdit* PropertyGrid::editor(const QString& rowName) const {
    const Entry* e = find(rowName);
    return e ? e->editor : nullptr;
}

QLabel* PropertyGrid::caption(const QString& rowName) const {
    const Entry* e = find(rowName);
    return e ? e->caption : nullptr;
}

// An unknown name throws std::logic_error. A found row's editor gets the focus with all its text
// selected.
void PropertyGrid::openRow(const QString& rowName) {
    const Entry* e = find(rowName);
    if (!e)
        throw std::logic_error("Izgarada böyle bir satır yok.");
    e->editor->setFocus(Qt::OtherFocusReason);
    e->editor->selectAll();
}

} // namespace widgets
