/*
 * Tests the dialog that reads customer rows from a workbook into the BELVOR table, working its
 * widgets as a clerk would. Most tests write a workbook with the fixture's own writers, set the
 * column numbers and row range on the dialog's spin boxes, and answer the scripted file dialog and
 * message boxes. They then check the rows added, the messages shown and whether the dialog closed
 * itself. ImportDialogTest records the committed row count in SetUp, so added() reports only the
 * rows a test writes. importFrom() must come after the spin boxes are set, because clicking the
 * import button reads them.
 */
#include "cardfixture.h"
#include "openwindow.h"

#include "forms/import/cariexcel.h"
#include "forms/mainwindow/listpage.h"
#include "io/workbookformat.h"
#include "platform/filedialog.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

using io::Cell;

struct Editor {
    const char* name;
    const char* label;
    int value; // default and lower bound alike
    // Equal to value in every entry: -1 for the column editors, where -1 leaves a column out of
    // the import, and 1 for the start and end row editors.
    int minimum;
};
// Eight column editors, then the start and end row editors; this order is not the focus order,
// which the first test checks separately.
const Editor kEditors[] = {
    {"cxSpinEdit1", "Adı/Ünvanı Kolon No :", -1, -1},   {"cxSpinEdit2", "Müşteri Kodu Kolon No :", -1, -1},
    {"cxSpinEdit3", "Cep Tel No Kolon No :", -1, -1},   {"cxSpinEdit4", "Tutar Kolon No :", -1, -1},
    {"cxSpinEdit17", "Evrak No Kolon No :", -1, -1},    {"cxSpinEdit18", "Evrak Tarihi Kolon No :", -1, -1},
    {"cxSpinEdit19", "Vade Tarihi Kolon No :", -1, -1}, {"cxSpinEdit20", "Evrak Türü Kolon No :", -1, -1},
    {"cxSpinEdit30", "Başlangıç Satır No :", 1, 1},     {"cxSpinEdit31", "Bitiş Satır No :", 1, 1},
};

class ImportDialogTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The baseline comes from committed data, so rows a test writes and then takes back never
        // change added().
        before = committed("SELECT COUNT(*) FROM BELVOR").toInt();
    }
    // A dialog a test left open goes before the data modules it works on.
    void TearDown() override {
        // The QPointer is null once the dialog has closed and been deleted, so only a dialog still
        // alive is deleted here; deleting null does nothing.
        delete dialog;
        CardTest::TearDown();
    }

    // A workbook of one sheet written by our own writers; its first row holds the captions.
    QString workbook(const char* extension, const std::vector<std::vector<Cell>>& rows,
                     const QString& name = {}) {
        // The captions follow the column numbers the tests map: name 1, code 2, phone 3, amount 4,
        // document number 5, document date 6, due date 7, type 8.
        std::vector<io::Column> columns;
        for (const char* caption : {"Adı", "Kod", "Tel", "Tutar", "Evrak", "Tarih", "Vade", "Tür"})
            columns.push_back({QString::fromUtf8(caption), 60, {}});
        io::CellTable table(columns);
        for (const auto& row : rows)
            table.addRow(row);
        const QString path =
            dir.filePath((name.isEmpty() ? QStringLiteral("liste.") : name) + QLatin1String(extension));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The writer is chosen from the path's extension, so the same rows can come out as .xls or
        // .xlsx.
        const io::WorkbookFormat* format = io::formatOfFile(path);
        EXPECT_TRUE(format && format->write(table, file, {}));
        return path;
    }
    std::vector<std::vector<Cell>> customers(int count) {
        std::vector<std::vector<Cell>> rows;
        // Seven cells per row against eight columns: type is left off, and phone, document number
        // and document date stay empty. All rows share code 007, amount 1234.5 and due date
        // 2010-12-25; only the number in the name differs.
        for (int r = 1; r <= count; ++r)
            rows.push_back({Cell::ofText(QStringLiteral("Müşteri Şirin %1").arg(r)),
                            Cell::ofText(QStringLiteral("007")), Cell::empty(), Cell::ofNumber(1234.5),
                            Cell::empty(), Cell::empty(), Cell::ofDate(QDate(2010, 12, 25))});
        return rows;
    }

    forms::TFrm_Cari_Excel* open() {
        dialog = new forms::TFrm_Cari_Excel(modules);
        dialog->show();
        dialog->activateWindow();
        // Waits for the dialog to be active, because the key presses in later steps depend on
        // focus being inside it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    QSpinBox* editor(const char* name) { return control<QSpinBox>(dialog, name); }
    void set(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [name, value] : values)
            editor(name)->setValue(value);
    }
    // The columns of customers(): name, code, amount and due date, from row 2 to lastRow.
    void mapCustomers(int lastRow) {
        set({{"cxSpinEdit1", 1},
             {"cxSpinEdit2", 2},
             {"cxSpinEdit4", 4},
             {"cxSpinEdit19", 7},
             {"cxSpinEdit30", 2},
             {"cxSpinEdit31", lastRow}});
    }
    // Queues the path as the file dialog's next answer and clicks the import button. It then
    // flushes posted deferred deletes, so a dialog that closed itself is really gone and the
    // QPointer reads null.
    void importFrom(const QString& path) {
        files.setNextAnswer(path);
        click(control<QPushButton>(dialog, "cxButton1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Counts committed rows only, so rows still pending in an open transaction do not appear here.
    int added() { return committed("SELECT COUNT(*) FROM BELVOR").toInt() - before; }
    // Texts of the message boxes asked so far, in order; boxes.clear() resets them between
    // imports.
    QStringList texts() {
        QStringList out;
        for (const auto& box : boxes.asked())
            out << box.text;
        return out;
    }

    // Scripted file dialog: setNextAnswer queues the path it returns, and asked() records each
    // request with its filters and default suffix.
    platform::FileDialogScript files;
    QPointer<forms::TFrm_Cari_Excel> dialog;
    int before = 0;
};

// Checks the fixed layout: title, size, no close button, each editor's default, minimum, width and
// labelling, the three notes without a buddy, the button captions and the focus order.
TEST_F(ImportDialogTest, TheDialogShowsItsEditorsWithDefaultsLabelsAndFocusOrder) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Excel'den Veri Al"));
    EXPECT_EQ(dialog->size(), QSize(248, 423));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Excel>(), dialog.data());
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        QSpinBox* spin = editor(e.name);
        EXPECT_EQ(spin->value(), e.value);
        EXPECT_EQ(spin->minimum(), e.minimum);
        EXPECT_EQ(spin->width(), 65);
        // chopped(2) drops the trailing " :", so "Tutar Kolon No :" must give the accessible name
        // "Tutar Kolon No".
        EXPECT_EQ(spin->accessibleName(), QString::fromUtf8(e.label).chopped(2));
        bool labelled = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labelled |= label->buddy() == spin && label->text() == QString::fromUtf8(e.label);
        EXPECT_TRUE(labelled);
    }
    QStringList notes;
    // Labels without a buddy are the notes, and they must be exactly these three, in child order.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->buddy())
            notes << label->text();
    EXPECT_EQ(
        notes,
        (QStringList{QStringLiteral("Aktarım yapılacak alanların Excel'deki  \nkolon numaralarını giriniz :"),
                     QStringLiteral("Not : Aktarım yapılmayacak\nkolonları -1 olarak değiştiriniz."),
                     QStringLiteral("Aktarım Yapılacak")}));
    EXPECT_EQ(control<QPushButton>(dialog, "cxButton1")->text(), QStringLiteral("Excel'den Aktar"));
    EXPECT_EQ(control<QPushButton>(dialog, "cxButton2")->accessibleName(), QStringLiteral("Kapat"));

    // Enter moves on as Tab does, in the dialog's focus order.
    const char* order[] = {"cxSpinEdit1",  "cxSpinEdit2",  "cxSpinEdit3",  "cxSpinEdit4",
                           "cxSpinEdit30", "cxSpinEdit31", "cxSpinEdit17", "cxSpinEdit18",
                           "cxSpinEdit19", "cxSpinEdit20", "cxButton2",    "cxButton1"};
    // Focus starts on the first column editor; each pass checks where focus is, then moves on.
    editor("cxSpinEdit1")->setFocus();
    for (const char* name : order) {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(name));
        // Enter on a button would press it.
        press(qobject_cast<QSpinBox*>(QApplication::focusWidget()) ? Qt::Key_Return : Qt::Key_Tab);
    }
}

// Each case empties an editor, types, and leaves with Tab. Empty text or a lone minus becomes 0
// even where the minimum is -1. The row editors, bounded at 1, turn empty text or 0 into 1. 70000
// is kept, so the maximum is at least that.
TEST_F(ImportDialogTest, ALeftEditorTakesZeroForEmptyTextAndNoLessThanItsBound) {
    open();
    struct Case {
        const char* name;
        const char* typed;
        int value;
    };
    const Case cases[] = {
        {"cxSpinEdit1", "", 0},    {"cxSpinEdit30", "", 1},  {"cxSpinEdit31", "0", 1},
        {"cxSpinEdit4", "12", 12}, {"cxSpinEdit19", "-", 0}, {"cxSpinEdit31", "70000", 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" '") + c.typed + "'");
        QSpinBox* spin = editor(c.name);
        spin->setFocus();
        // Select all, then Delete, leaves the line edit empty before typing starts.
        spin->findChild<QLineEdit*>()->selectAll();
        press(Qt::Key_Delete);
        type(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        // Leaving the editor is when the typed text is taken as its value, and the shown text must
        // then agree with it.
        press(Qt::Key_Tab);
        EXPECT_EQ(spin->value(), c.value);
        EXPECT_EQ(spin->text(), QString::number(c.value));
    }
}

// Deletion is deferred, so posted DeferredDelete events are flushed before the pointer is checked;
// a second dialog then checks the Kapat button the same way.
TEST_F(ImportDialogTest, EscapeAndKapatCloseAndFreeTheDialog) {
    open();
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(openWindow<forms::TFrm_Cari_Excel>(), nullptr);
    open();
    click(control<QPushButton>(dialog, "cxButton2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ImportDialogTest, TheListButtonOpensTheDialogAndTheImportFillsTheListAndCloses) {
    forms::ListPage page(appDir(), modules);
    page.resize(1000, 600);
    page.show();
    // A list over every receivable, whatever the filter panel's defaults would show.
    db::DataSet& list = dm().Tbl_Cari_Liste;
    list.close();
    list.setSelectSql({QStringLiteral("SELECT * FROM BELVOR ORDER BY ID")});
    list.open();
    auto* button = control<QPushButton>(&page, "cxButton3");
    EXPECT_EQ(button->text(), QStringLiteral("Excel'den Aktar"));
    // Three customers fill sheet rows 2 to 4 under the caption row, hence mapCustomers(4).
    const QString path = workbook("xls", customers(3));
    modal([&] { click(button); },
          [&] {
              dialog = openWindow<forms::TFrm_Cari_Excel>();
              mapCustomers(4);
              importFrom(path);
          });
    EXPECT_TRUE(dialog.isNull());
    // One file request, offering three filters with *.xls first and xls as the default suffix.
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].filters.first(), QStringLiteral("*.xls"));
    EXPECT_EQ(files.asked()[0].filters.size(), 3);
    EXPECT_EQ(files.asked()[0].defaultSuffix, QStringLiteral("xls"));
    // A single information box: range 2 to 4 gives 3 rows written and no empty rows.
    EXPECT_EQ(boxes.asked(),
              (std::vector<platform::MessageBoxRequest>{
                  {QStringLiteral("Aktarım İşlemi Tamamlandı.\n3 kayıt aktarıldı, 0 boş satır atlandı."),
                   QStringLiteral("Bilgi"), QMessageBox::Information, QMessageBox::Ok}}));
    EXPECT_EQ(added(), 3);
    // Open receivables ("Aktif"), without a registration date.
    EXPECT_EQ(
        committed("SELECT COUNT(*) FROM BELVOR WHERE KODU = '007' AND TUTAR = 1234.5 AND VADE = '2010-12-25' "
                  "AND KULLANICI = 'Ali Veli' AND KAYIT_TARIHI IS NULL AND DURUMU = 1")
            .toInt(),
        3);
    // The list was re-read and shows the new receivables.
    list.fetchAll();
    int shown = 0;
    // Counts rows of the re-read list with code 007; three means the page refreshed its list after
    // the import.
    for (int row = 0; row < list.recordCount(); ++row)
        shown +=
            list.valueAt(row, list.fieldIndex(QStringLiteral("KODU"))).toString() == QLatin1String("007");
    EXPECT_EQ(shown, 3);
}

TEST_F(ImportDialogTest, TheDefaultListShowsTheImportWhichSkipsEmptyRowsAndCountsThem) {
    forms::ListPage page(appDir(), modules);
    page.resize(1000, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    widgets::GridView& view = page.listView();
    // Sorted names of the grid rows that start with the customers' prefix, read from what the grid
    // view shows.
    const auto names = [&] {
        QStringList out;
        for (int row = 0; row < view.rowCount(); ++row)
            if (const QString name = view.cellText(row, view.columnIndex(QStringLiteral("ADI_UNVANI")));
                name.startsWith(QStringLiteral("Müşteri Şirin")))
                out << name;
        out.sort();
        return out;
    };
    // Before the import, the default list holds none of the customers.
    ASSERT_TRUE(names().isEmpty());

    // Captions in row 1, customers in rows 2 to 5; a row with only an unmapped
    // cell and one of blanks among them count as empty.
    auto rows = customers(4);
    // Inserted after the second customer: only the phone cell has a value, and phone is not
    // mapped, so this row counts as empty.
    rows.insert(rows.begin() + 2, {Cell::empty(), Cell::empty(), Cell::ofText(QStringLiteral("0532"))});
    // A name of spaces only, with the other cells empty: this row also counts as empty.
    rows.insert(rows.begin() + 3, {Cell::ofText(QStringLiteral("  ")), Cell::empty(), Cell::empty(),
                                   Cell::empty(), Cell::empty(), Cell::empty(), Cell::empty()});
    const QString path = workbook("xls", rows);
    // The cursor a clerk sees while the completion message is up.
    QList<const QCursor*> cursors;
    // Records the override cursor at the moment each message box is asked.
    boxes.whenAsked([&](const platform::MessageBoxRequest&) { cursors << QApplication::overrideCursor(); });
    modal([&] { click(control<QPushButton>(&page, "cxButton3")); },
          [&] {
              dialog = openWindow<forms::TFrm_Cari_Excel>();
              // Sheet rows: 1 captions, 2–3 customers 1–2, 4 the phone-only row, 5 the spaces row,
              // 6–7 customers 3–4. Range 2 to 12 gives 4 rows written and 7 empty: rows 4 and 5,
              // plus rows 8 to 12 past the data.
              mapCustomers(12);
              importFrom(path);
          });
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Aktarım İşlemi Tamamlandı.\n4 kayıt aktarıldı, 7 boş satır atlandı.")});
    // A single null entry: no override cursor is active while the completion message is up.
    EXPECT_EQ(cursors, QList<const QCursor*>{nullptr});
    EXPECT_EQ(added(), 4);
    // "Kapandı : Hayır" lists open receivables: the imported ones among them.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Müşteri Şirin 1"), QStringLiteral("Müşteri Şirin 2"),
                                    QStringLiteral("Müşteri Şirin 3"), QStringLiteral("Müşteri Şirin 4")}));
}

// Each file must yield the same two rows, with the amount read back as 1234.50 and the due date as
// a date.
TEST_F(ImportDialogTest, XlsxOdsAndAnXlsNamedXlsxReadAsTheXlsDoes) {
    const auto rows = customers(2);
    // An .xls under an .xlsx name, so it can only be read right if the format is not taken from
    // the extension alone.
    const QString xlsNamedXlsx = dir.filePath(QStringLiteral("gercekte-xls.xlsx"));
    ASSERT_TRUE(QFile::copy(workbook("xls", rows, QStringLiteral("kopya.")), xlsNamedXlsx));
    // The .ods holds the same rows on its first sheet and another sheet after it.
    for (const QString& path :
         {workbook("xlsx", rows), xlsNamedXlsx, QStringLiteral(BELVOR_TEST_DATA "/musteriler.ods")}) {
        SCOPED_TRACE(path.toStdString());
        // Removes the previous file's rows and resets the baseline, so each path starts with no
        // 007 rows.
        exec(companyA, QStringLiteral("DELETE FROM BELVOR WHERE KODU = '007'"));
        before = committed("SELECT COUNT(*) FROM BELVOR").toInt();
        open();
        // Range 2 to 3 covers the two customers.
        mapCustomers(3);
        importFrom(path);
        EXPECT_TRUE(dialog.isNull());
        // LIST joins name/code/amount/due of the imported rows in ID order, so both order and
        // values are checked.
        EXPECT_EQ(
            committed("SELECT LIST(ADI_UNVANI || '/' || KODU || '/' || TUTAR || '/' || VADE, ';') FROM "
                      "(SELECT * FROM BELVOR WHERE KODU = '007' ORDER BY ID)"),
            QStringLiteral("Müşteri Şirin 1/007/1234.50/2010-12-25;Müşteri Şirin 2/007/1234.50/2010-12-25"));
    }
}

// A workbook imported again, as .xls after .xlsx: before writing, the clerk
// is told how many rows the company already holds (same customer code,
// document number, due date and amount; a row repeated within the file counts
// only when the company has it) and chooses.
TEST_F(ImportDialogTest, RowsAlreadyRecordedAreCountedThenSkippedOrAddedAsTheClerkAnswers) {
    // Cells in column order: name 1, code 2, empty phone 3, amount 4, document number 5, empty
    // document date 6, due date 7.
    const auto row = [](const char* name, const char* code, double amount, const char* document, QDate due) {
        return std::vector<Cell>{Cell::ofText(QString::fromUtf8(name)),
                                 Cell::ofText(QLatin1String(code)),
                                 Cell::empty(),
                                 Cell::ofNumber(amount),
                                 Cell::ofText(QLatin1String(document)),
                                 Cell::empty(),
                                 Cell::ofDate(due)};
    };
    const QDate due(2024, 3, 10);
    const std::vector<std::vector<Cell>> firstRows = {row("Bir", "K1", 100, "E-1", due),
                                                      row("İki", "K2", 200.5, "E-2", due),
                                                      row("Üç", "K3", 300, "E-3", due)};
    // Ten rows: the three already imported, then seven variants. Only the first three and the
    // repeated K2 row match a recorded row on code, document, due date and amount, which gives the
    // 4 in the question.
    std::vector<std::vector<Cell>> again = firstRows;
    again.push_back(row("İki yine", "K2", 200.5, "E-2", due));    // recorded, twice in the file
    again.push_back(row("Bir", "K1", 100.01, "E-1", due));        // another amount
    again.push_back(row("Bir", "K1", 100, "E-9", due));           // another document
    again.push_back(row("Üç", "K3", 300, "E-3", due.addDays(1))); // another due date
    again.push_back(row("Bir", "K9", 100, "E-1", due));           // another customer
    again.push_back(row("Dört", "K4", 400, "E-4", due));          // new, twice in the file
    again.push_back(row("Dört", "K4", 400, "E-4", due));
    // Data rows run from sheet row 2 to rows + 1; document column 5 is mapped too, since it is one
    // of the keys used for matching.
    const auto map = [&](int rows) {
        mapCustomers(rows + 1);
        set({{"cxSpinEdit17", 5}});
    };
    // Counts rows with these keys and the shared due date; the amount goes into the SQL as text,
    // such as 200.5.
    const auto times = [&](const char* code, const char* amount, const char* document) {
        return committed(QStringLiteral("SELECT COUNT(*) FROM BELVOR WHERE KODU = '%1' AND TUTAR = %2 AND "
                                        "EVRAK_NO = '%3' AND VADE = '2024-03-10'")
                             .arg(QLatin1String(code), QLatin1String(amount), QLatin1String(document)))
            .toInt();
    };

    open();
    map(3);
    // First import, from .xlsx: no row is recorded yet, so the three go in without a question.
    importFrom(workbook("xlsx", firstRows));
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Aktarım İşlemi Tamamlandı.\n3 kayıt aktarıldı, 0 boş satır atlandı.")});
    ASSERT_EQ(added(), 3);

    const QString path = workbook("xls", again);
    // Expected question: Atla, Yine de Ekle and İptal on Yes, No and Cancel, with Yes as the
    // default button.
    const platform::MessageBoxRequest question{
        QStringLiteral("4 satır zaten kayıtlı görünüyor: atlansın mı, yine de eklensin mi?"),
        QStringLiteral("Dikkat"),
        QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        {{QMessageBox::Yes, QStringLiteral("Atla")},
         {QMessageBox::No, QStringLiteral("Yine de Ekle")},
         {QMessageBox::Cancel, QStringLiteral("İptal")}},
        QMessageBox::Yes};

    // "İptal": nothing is written and the dialog stays.
    boxes.clear();
    open();
    map(10);
    // İptal writes nothing and leaves the dialog open, so it is deleted by hand before the next
    // round.
    boxes.setNextAnswer(QMessageBox::Cancel);
    importFrom(path);
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{question});
    EXPECT_FALSE(dialog.isNull());
    EXPECT_EQ(added(), 3);
    delete dialog;

    // "Atla": only the new rows, those repeated in the file both.
    boxes.clear();
    open();
    map(10);
    // Atla writes the six unrecorded rows: the amount, document, due date and customer variants
    // and both K4 rows, so 3 + 6 = 9. The K4 pair counted 0 in the question because the company
    // held neither copy.
    boxes.setNextAnswer(QMessageBox::Yes);
    importFrom(path);
    // The question comes first, then the completion message with the count of skipped rows added.
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0], question);
    EXPECT_EQ(boxes.asked()[1].text,
              QStringLiteral("Aktarım İşlemi Tamamlandı.\n6 kayıt aktarıldı, 0 boş satır "
                             "atlandı.\nZaten kayıtlı 4 satır atlandı."));
    EXPECT_EQ(added(), 9);
    EXPECT_EQ(times("K1", "100", "E-1"), 1);
    EXPECT_EQ(times("K2", "200.5", "E-2"), 1);
    EXPECT_EQ(times("K4", "400", "E-4"), 2);

    // "Yine de Ekle": every row again, doubled.
    boxes.clear();
    open();
    map(10);
    // After Atla, each of the ten rows matches a recorded row, so the question counts 10, and Yine
    // de Ekle writes all ten: 9 + 10 = 19.
    boxes.setNextAnswer(QMessageBox::No);
    importFrom(path);
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].text,
              QStringLiteral("10 satır zaten kayıtlı görünüyor: atlansın mı, yine de eklensin mi?"));
    EXPECT_EQ(added(), 19);
    // Each key gains its copies from the file: K1/E-1 one more, K2 two more (1 + 2 = 3), K4 two
    // more (2 + 2 = 4).
    EXPECT_EQ(times("K1", "100", "E-1"), 2);
    EXPECT_EQ(times("K2", "200.5", "E-2"), 3);
    EXPECT_EQ(times("K4", "400", "E-4"), 4);
}

// No path is queued for the file dialog here. The test expects one file request, no message, the
// dialog still shown with its values, and no new rows.
TEST_F(ImportDialogTest, CancellingTheFileDialogChangesNothing) {
    open();
    set({{"cxSpinEdit1", 1}, {"cxSpinEdit31", 5}});
    click(control<QPushButton>(dialog, "cxButton1"));
    EXPECT_EQ(files.asked().size(), 1u);
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(editor("cxSpinEdit31")->value(), 5);
    EXPECT_EQ(inCard("SELECT COUNT(*) FROM BELVOR").toInt() - before, 0);
}

TEST_F(ImportDialogTest, ABadCellInRowSevenTakesBackRowsOneToSixAndTheDialogStays) {
    // rows[6] is the seventh customer, on sheet row 8 under the caption row; cell index 3 is
    // column 4, letter D, the mapped amount column.
    auto rows = customers(9);
    rows[6][3] = Cell::ofText(QStringLiteral("bin lira"));
    const QString path = workbook("xls", rows);
    open();
    set({{"cxSpinEdit1", 1}, {"cxSpinEdit4", 4}, {"cxSpinEdit30", 2}, {"cxSpinEdit31", 10}});
    // Sheet rows 2 to 7 are valid and come before the bad cell, yet the counts below find none of
    // them written.
    importFrom(path);
    ASSERT_EQ(boxes.asked().size(), 1u);
    const QString message = boxes.asked()[0].text;
    // A critical box naming the row, the column with its letter, the cell text and the reason.
    EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
    for (const char* part :
         {"Satır 8", "kolon 4 (D)", "\"bin lira\"", "bu alana yazılabilecek bir sayı değil"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(editor("cxSpinEdit31")->value(), 10);
    // The busy cursor is restored on failure too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Nothing left pending for a later "Kaydet" either.
    EXPECT_EQ(inCard("SELECT COUNT(*) FROM BELVOR").toInt() - before, 0);
    // Committing the transaction after the failure still adds no committed row, so the failed
    // import left nothing pending in it.
    dm().pFIBTransaction1.commitRetaining();
    EXPECT_EQ(added(), 0);
}

TEST_F(ImportDialogTest, ALongImportShowsItsRowsAndIptalTakesEverythingBack) {
    // 3000 customers fill sheet rows 2 to 3001, so the progress label must end in "/ 3000".
    const QString path = workbook("xls", customers(3000));
    open();
    set({{"cxSpinEdit1", 1}, {"cxSpinEdit4", 4}, {"cxSpinEdit30", 2}, {"cxSpinEdit31", 3001}});
    // İptal as soon as the progress shows, half a second into the import.
    QString shown;
    QTimer cancel;
    // Polls until a visible progress dialog appears under the import dialog, copies its label,
    // cancels it and stops polling.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = dialog ? dialog->findChild<QProgressDialog*>() : nullptr;
        if (!progress || !progress->isVisible())
            return;
        shown = progress->labelText();
        progress->cancel();
        cancel.stop();
    });
    // The timer can only fire inside importFrom if the import processes events while it runs.
    cancel.start(50);
    importFrom(path);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Satır "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" / 3000"))) << shown.toStdString();
    // After the cancel there is no message box, the dialog stays, and neither pending nor
    // committed data holds a new row.
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(inCard("SELECT COUNT(*) FROM BELVOR").toInt() - before, 0);
    dm().pFIBTransaction1.commitRetaining();
    EXPECT_EQ(added(), 0);
}

TEST_F(ImportDialogTest, AWorkbookThatCannotBeOpenedIsATurkishMessageAndWritesNothing) {
    // A truncated copy: the first 600 bytes of a valid .xls holding two customers.
    QFile damaged(dir.filePath(QStringLiteral("bozuk.xls")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile good(workbook("xls", customers(2)));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    damaged.write(good.readAll().left(600));
    damaged.close();
    // Three files that cannot be opened: a truncated one, a path that does not exist, and a text
    // settings file. Each message must name the file or, for the settings file, say it is not a
    // workbook.
    const std::pair<QString, const char*> cases[] = {
        {damaged.fileName(), "bozuk.xls"},
        {dir.filePath(QStringLiteral("yok.xls")), "yok.xls"},
        {appDir() + QStringLiteral("/Ayarlar/Db_Ayar.ini"), "çalışma kitabı değil"},
    };
    // One dialog serves all three cases, since a failed open leaves it open.
    open();
    set({{"cxSpinEdit1", 1}, {"cxSpinEdit31", 3}});
    for (const auto& [path, part] : cases) {
        SCOPED_TRACE(part);
        boxes.clear();
        importFrom(path);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_TRUE(boxes.asked()[0].text.startsWith(QStringLiteral("Çalışma kitabı açılamadı")));
        EXPECT_TRUE(boxes.asked()[0].text.contains(QString::fromUtf8(part)))
            << boxes.asked()[0].text.toStdString();
        EXPECT_FALSE(dialog.isNull());
    }
    EXPECT_EQ(inCard("SELECT COUNT(*) FROM BELVOR").toInt() - before, 0);
}

// Start row 4 comes after end row 2, so no row is read, yet the import still reports 0 rows and
// closes the dialog.
TEST_F(ImportDialogTest, AnEndRowBeforeTheStartImportsNothingYetCompletes) {
    const QString path = workbook("xls", customers(3));
    open();
    set({{"cxSpinEdit1", 1}, {"cxSpinEdit30", 4}, {"cxSpinEdit31", 2}});
    importFrom(path);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Aktarım İşlemi Tamamlandı.\n0 kayıt aktarıldı, 0 boş satır atlandı.")});
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(added(), 0);
}

} // namespace
