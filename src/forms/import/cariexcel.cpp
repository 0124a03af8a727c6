/*
 * A dialog that imports receivables from a workbook into the company's data. For each of eight
 * import fields the clerk sets its column number, -1 leaving it out, plus a first and last row.
 * "Excel'den Aktar" asks for a file, reads only the mapped columns up to the last row, asks
 * whether rows the company already holds are skipped, then imports under a cancellable progress
 * and reports the counts before closing. Errors on that path go through platform::guarded. The
 * dialog deletes itself when closed.
 */
#include "forms/import/cariexcel.h"

#include "core/formats.h"
#include "data/datamodul.h"
#include "data/datamodul_firma.h"
#include "data/receivableimport.h"
#include "forms/common/busycursor.h"
#include "forms/common/windowparts.h"
#include "io/workbookreader.h"
#include "platform/errors.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "widgets/enterastab.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <optional>

namespace forms {

namespace {

// A whole-number editor without an upper bound. When it is left, emptied
// text counts as 0 and a value below the lower bound is raised to it.
class SpinEdit : public QSpinBox {
public:
    // The lower bound comes from the caller, the upper is INT_MAX; CorrectToNearestValue moves an
    // out-of-range entry to the nearest bound when editing finishes.
    SpinEdit(int minimum, int value) {
        setRange(minimum, INT_MAX);
        setValue(value);
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

protected:
    // Empty text becomes "0" before the base fixup, so a cleared editor settles on 0 instead of
    // staying empty.
    void fixup(QString& input) const override {
        if (input.trimmed().isEmpty())
            input = QStringLiteral("0");
        QSpinBox::fixup(input);
    }
};

// Reads the mapped columns of the rows up to the last, under the hourglass.
std::unique_ptr<io::Worksheet> readSheet(const QString& path, const data::ImportMapping& mapping) {
    BusyCursor busy;
    // The editors count columns from 1 and the reader from 0; zero and negative numbers, such as
    // the -1 for a field left out, are not requested. Columns {3, -1, 1} give {2, 0}. Rows past
    // lastRow are not read.
    io::CellSelection wanted{std::vector<int>{}, mapping.lastRow};
    for (const int column : mapping.columns)
        if (column > 0)
            wanted.columns->push_back(column - 1);
    return io::readWorkbookFile(path, wanted);
}

// The ",0" pattern gives thousands grouping.
QString count(qint64 n) {
    return core::formatFloat(QStringLiteral(",0"), static_cast<double>(n));
}

// Rows the company already holds are left out unless the clerk adds them again;
// false when the clerk stops the import.
bool leaveOutRecorded(QWidget* dialog, const DataModules& modules, const io::Worksheet& sheet,
                      data::ImportMapping& mapping) {
    std::vector<int> recorded;
    {
        BusyCursor busy;
        // The busy cursor ends with this block, before the question, so the clerk answers with the
        // normal cursor.
        recorded = data::recordedRows(*modules.company, sheet, mapping);
    }
    if (recorded.empty())
        return true;
    const QMessageBox::StandardButton answer = platform::messageBox(
        dialog, {QStringLiteral("%1 satır zaten kayıtlı görünüyor: atlansın mı, yine de eklensin mi?")
                     .arg(count(static_cast<qint64>(recorded.size()))),
                 QStringLiteral("Dikkat"),
                 QMessageBox::Question,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                 {{QMessageBox::Yes, QStringLiteral("Atla")},
                  {QMessageBox::No, QStringLiteral("Yine de Ekle")},
                  {QMessageBox::Cancel, QStringLiteral("İptal")}},
                 QMessageBox::Yes});
    // Only "Atla" puts the recorded rows in leftOut; "Yine de Ekle" leaves the mapping as it is,
    // and "İptal" or any other answer stops the import.
    if (answer == QMessageBox::Yes)
        mapping.leftOut = std::move(recorded);
    return answer == QMessageBox::Yes || answer == QMessageBox::No;
}

// Imports the rows under the hourglass, with a progress that shows when the
// import takes longer than half a second; nullopt when the clerk stopped it.
std::optional<data::ImportResult> importSheet(QWidget* dialog, const DataModules& modules,
                                              const io::Worksheet& sheet,
                                              const data::ImportMapping& mapping) {
    BusyCursor busy;
    // The range starts as 0 to 1 because the total is known only from the first callback, which
    // sets the maximum; without autoReset the dialog would reset when the value reached the
    // maximum.
    QProgressDialog progress(QString(), QStringLiteral("İptal"), 0, 1, dialog);
    progress.setWindowTitle(dialog->windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    return data::importReceivables(
        *modules.company, sheet, mapping, modules.firma->currentUser.fullName(),
        [&progress](qint64 row, qint64 total) {
            progress.setMaximum(static_cast<int>(total));
            // The row is shown from 1 and capped at the total: row 9 of 10 reads "Satır 10 / 10".
            progress.setLabelText(QStringLiteral("Satır %1 / %2").arg(std::min(row + 1, total)).arg(total));
            progress.setValue(static_cast<int>(row));
            // Returning false asks the import to stop, which gives nullopt.
            return !progress.wasCanceled();
        });
}

QLabel* boldLabel(const QString& text, const QColor& color = {}) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

TFrm_Cari_Excel::TFrm_Cari_Excel(DataModules& modules, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), modules_(modules) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Frm_Cari_Excel"));
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    setFixedSize(248, 423);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(
        boldLabel(QStringLiteral("Aktarım yapılacak alanların Excel'deki  \nkolon numaralarını giriniz :"),
                  QColor(128, 0, 0)));
    layout->addWidget(
        boldLabel(QStringLiteral("Not : Aktarım yapılmayacak\nkolonları -1 olarak değiştiriniz.")));

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(3);
    int row = 0;
    const auto addRow = [&](QGridLayout* grid, const QString& caption, QSpinBox* editor) {
        grid->addWidget(labelFor(caption, editor), row, 0);
        grid->addWidget(editor, row++, 1, Qt::AlignRight);
    };
    // Labelled with the captions the import's messages name the fields by, in the import's order.
    const auto label = [](size_t field) {
        return QString::fromUtf8(data::kImportFields[field].caption) + QStringLiteral(" Kolon No :");
    };
    // Every field starts at -1, left out, until the clerk gives it a column.
    addRow(fields, label(0), cxSpinEdit1 = addEditor("cxSpinEdit1", -1, -1));
    addRow(fields, label(1), cxSpinEdit2 = addEditor("cxSpinEdit2", -1, -1));
    addRow(fields, label(2), cxSpinEdit3 = addEditor("cxSpinEdit3", -1, -1));
    addRow(fields, label(3), cxSpinEdit4 = addEditor("cxSpinEdit4", -1, -1));
    addRow(fields, label(4), cxSpinEdit17 = addEditor("cxSpinEdit17", -1, -1));
    addRow(fields, label(5), cxSpinEdit18 = addEditor("cxSpinEdit18", -1, -1));
    addRow(fields, label(6), cxSpinEdit19 = addEditor("cxSpinEdit19", -1, -1));
    addRow(fields, label(7), cxSpinEdit20 = addEditor("cxSpinEdit20", -1, -1));
    layout->addLayout(fields);

    auto* heading = new QHBoxLayout;
    heading->addWidget(boldLabel(QStringLiteral("Aktarım Yapılacak")));
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    heading->addWidget(rule, 1);
    layout->addSpacing(4);
    layout->addLayout(heading);

    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(3);
    row = 0;
    // The row editors cannot go below 1.
    addRow(rows, QStringLiteral("Başlangıç Satır No :"), cxSpinEdit30 = addEditor("cxSpinEdit30", 1, 1));
    addRow(rows, QStringLiteral("Bitiş Satır No :"), cxSpinEdit31 = addEditor("cxSpinEdit31", 1, 1));
    layout->addLayout(rows);
    layout->addStretch(1);

    cxButton1 = new QPushButton(QStringLiteral("Excel'den Aktar"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAccessibleName(cxButton1->text());
    QFont bold = cxButton1->font();
    bold.setBold(true);
    cxButton1->setFont(bold);
    cxButton2 = new QPushButton(QStringLiteral("Kapat"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setAccessibleName(cxButton2->text());
    for (QPushButton* b : {cxButton1, cxButton2}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    // Run through guarded so that a failure while reading or importing is shown and the dialog
    // stays open.
    connect(cxButton1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { cxButton1Click(); }); });
    // Closing with WA_DeleteOnClose also deletes the dialog.
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::close);
    auto* strip = new QHBoxLayout;
    strip->addWidget(cxButton1);
    strip->addStretch(1);
    strip->addWidget(cxButton2);
    layout->addLayout(strip);

    // Focus goes through the first four columns, then the two row numbers, then the other four,
    // and "Kapat" comes before "Excel'den Aktar", unlike the layout's order.
    QWidget* order[] = {cxSpinEdit1,  cxSpinEdit2,  cxSpinEdit3,  cxSpinEdit4,  cxSpinEdit30, cxSpinEdit31,
                        cxSpinEdit17, cxSpinEdit18, cxSpinEdit19, cxSpinEdit20, cxButton2,    cxButton1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    new widgets::EnterAsTab(this);
}

QSpinBox* TFrm_Cari_Excel::addEditor(const char* name, int minimum, int value) {
    auto* editor = new SpinEdit(minimum, value);
    editor->setObjectName(QLatin1String(name));
    editor->setFixedWidth(65);
    return editor;
}

QStringList TFrm_Cari_Excel::fileFilters() {
    // "*.xls" comes first, then the filter of every other readable format.
    QStringList filters{QStringLiteral("*.xls")};
    for (const io::WorkbookFormat& f : io::workbookFormats())
        if (f.canRead() && f.extension != QLatin1String("xls"))
            filters << f.filter();
    return filters;
}

void TFrm_Cari_Excel::cxButton1Click() {
    // A first row of 0 or below stops before any file is asked for; the last row is not checked
    // here.
    if (cxSpinEdit30->value() <= 0) {
        platform::messageBox(this, {QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), QString(),
                                    QMessageBox::Warning, QMessageBox::Ok});
        return;
    }
    const QString path = platform::openFileName(this, {QString(), fileFilters(), QStringLiteral("xls")});
    if (path.isEmpty())
        return;
    data::ImportMapping mapping;
    const QSpinBox* columns[] = {cxSpinEdit1,  cxSpinEdit2,  cxSpinEdit3,  cxSpinEdit4,
                                 cxSpinEdit17, cxSpinEdit18, cxSpinEdit19, cxSpinEdit20};
    // Filled in the same order as the editors' labels, so mapping.columns[f] is the column of
    // kImportFields[f].
    for (size_t f = 0; f < mapping.columns.size(); ++f)
        mapping.columns[f] = columns[f]->value();
    mapping.firstRow = cxSpinEdit30->value();
    mapping.lastRow = cxSpinEdit31->value();
    // The same sheet serves both the check for recorded rows and the import.
    const std::unique_ptr<io::Worksheet> sheet = readSheet(path, mapping);
    if (!leaveOutRecorded(this, modules_, *sheet, mapping))
        return;
    const std::optional<data::ImportResult> result = importSheet(this, modules_, *sheet, mapping);
    // nullopt means the clerk stopped the import from the progress; the dialog stays open and
    // shows no message.
    if (!result)
        return;
    // The clerk reads the message with the normal cursor: the import has ended.
    QString done = QStringLiteral("Aktarım İşlemi Tamamlandı.\n%1 kayıt aktarıldı, %2 boş satır atlandı.")
                       .arg(count(result->imported), count(result->skipped));
    // The line about rows already recorded appears only when some were left out.
    if (result->leftOut > 0)
        done += QStringLiteral("\nZaten kayıtlı %1 satır atlandı.").arg(count(result->leftOut));
    platform::messageBox(this, {done, QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok});
    // The dialog closes only after a completed import, and WA_DeleteOnClose then deletes it.
    close();
}

} // namespace forms
