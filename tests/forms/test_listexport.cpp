/*
 * Exports the list page's grid to .xls and .xlsx files, through the export button or by calling
 * exportGrid, and reads each file back with readXls or readXlsx. The read-back captions, cell
 * types, number formats and totals row are compared with what the grid shows. A scripted file
 * dialog answers the save question and records what it was asked, and the fixture's message boxes
 * answer and record the replace and error questions. The failing paths cover a name already taken,
 * a target that cannot be created, a file-size limit of 1500 bytes and a cancelled progress
 * dialog; each checks that the output folder holds only the expected files afterwards.
 */
#include "listfixture.h"

#include "db/statement.h"
#include "forms/common/gridexport.h"
#include "forms/common/gridsheet.h"
#include "platform/filedialog.h"
#include "workbookreader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

namespace {

// Date cells are compared by their text in this form, so expected days are turned into the same
// yyyy-MM-dd text.
QString iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A file that cannot be opened gives an empty array, so a comparison with the old contents simply
// fails.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds an output folder and a file dialog script to the list fixture, so the folder listing shows
// exactly what one export leaves behind.
class ListExportTest : public ListPageTest {
protected:
    void SetUp() override {
        ListPageTest::SetUp();
        // Every path below is built inside this folder, so a folder that could not be created
        // stops the test here.
        ASSERT_TRUE(out.isValid());
    }

    void pressExport() {
        // cxButton26 is the export button; if it is not found, ASSERT_NE records a fatal failure
        // and the helper returns without clicking.
        auto* button = page->findChild<QPushButton*>(QStringLiteral("cxButton26"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString path(const char* name) const { return out.filePath(QLatin1String(name)); }
    // "liste.xls" as an earlier export left it.
    void writeOldFile() {
        QFile old(path("liste.xls"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    // What else lies in the output folder: a temporary left behind shows here.
    QStringList files() const { return QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    // Looks a caption up in the sheet's first row, so the checks hold whatever order the columns
    // are written in; a caption not found records a failure that names it.
    static size_t at(const ReadSheet& sheet, const char* caption) {
        const QStringList header = sheet.row(0);
        const auto i = header.indexOf(QString::fromUtf8(caption));
        EXPECT_GE(i, 0) << caption;
        return static_cast<size_t>(i);
    }

    // setNextAnswer queues the path and filter that the next save dialog returns, and asked()
    // lists each dialog shown with its filters, default suffix and proposed name.
    platform::FileDialogScript dialogs;
    QTemporaryDir out;
};

TEST_F(ListExportTest, TheButtonWritesTheListAsShownWithNativeCellsAndTheFooterTotals) {
    showPage();
    auto* button = page->findChild<QPushButton*>(QStringLiteral("cxButton26"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Excel'e Aktar >>"));
    EXPECT_EQ(button->accessibleName(), button->text());

    dialogs.setNextAnswer(path("liste"));
    pressExport();
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // Both formats are offered, .xls first, and xls is the default suffix.
    EXPECT_EQ(dialogs.asked()[0].filters,
              texts({"Microsoft Excel Belgesi (*.xls)", "Excel Çalışma Kitabı (*.xlsx)"}));
    EXPECT_EQ(dialogs.asked()[0].defaultSuffix, QStringLiteral("xls"));
    // A name without extension gets ".xls"; nothing else is left beside it.
    EXPECT_EQ(files(), QStringList{QStringLiteral("liste.xls")});

    const auto sheets = readXls(path("liste.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    EXPECT_EQ(s.row(0),
              texts({"E.Türü", "Evrak No", "Evrak Tarihi", "Vade Tarihi", "Adı/Ünvanı", "Müşteri Kodu",
                     "Cep Telefonu", "Tutar", "Ödeme Sözü", "Ödeme Sözü Tutarı", "Son Görüşme",
                     "Sonraki Görüşme", "Görüşme Durumu", "Şehir", "Kullanıcı", "Grup"}));
    ASSERT_EQ(s.rows.size(), 6u); // captions, four rows, totals
    const size_t kodu = at(s, "Müşteri Kodu"), name = at(s, "Adı/Ünvanı"), tutar = at(s, "Tutar"),
                 vade = at(s, "Vade Tarihi"), tel = at(s, "Cep Telefonu"), promise = at(s, "Ödeme Sözü"),
                 kind = at(s, "E.Türü"), user = at(s, "Kullanıcı");
    // Rows follow the list's order by due date, as dues gives it: A5 20 days back, A1 and A6 10
    // days back, A2 due today.
    const char* codes[] = {"A5", "A1", "A6", "A2"};
    const double amounts[] = {75.25, 100, 10, 200.5};
    const int dues[] = {-20, -10, -10, 0};
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(s.at(r + 1, kodu).text, QLatin1String(codes[r]));
        // Amounts and due dates are written as native number and date cells, not as the grid's
        // formatted text.
        EXPECT_EQ(s.at(r + 1, tutar).type, ReadCell::Type::Number);
        EXPECT_DOUBLE_EQ(s.at(r + 1, tutar).number, amounts[r]);
        EXPECT_EQ(s.at(r + 1, vade).type, ReadCell::Type::Date);
        EXPECT_EQ(s.at(r + 1, vade).text, iso(day(dues[r])));
        EXPECT_TRUE(s.at(r + 1, tel).isEmpty());
        EXPECT_EQ(s.at(r + 1, user).text, QStringLiteral("Ayşe Kaya"));
    }
    // Row 2 is A1, the only one of the four with a payment promise, 5 days ahead; row 1, A5, has
    // none.
    EXPECT_EQ(s.at(2, name).text, QStringLiteral("Akın Gıda"));
    EXPECT_EQ(s.at(2, promise).text, iso(day(5)));
    EXPECT_TRUE(s.at(1, promise).isEmpty());

    // The footer: the sum of the amounts and the count of rows, nothing else.
    EXPECT_DOUBLE_EQ(s.at(5, tutar).number, 385.75);
    // The count of rows sits under the first column, E.Türü. The amounts 75.25 + 100 + 10 + 200.5
    // give the 385.75 above, and four rows give 4.
    EXPECT_DOUBLE_EQ(s.at(5, kind).number, 4);
    EXPECT_TRUE(s.at(5, kodu).isEmpty());
}

TEST_F(ListExportTest, AnEditPendingOnARowIsWrittenAsTheListShowsIt) {
    showPage();
    // Row 1 is A1; its user is changed but not posted, so the data set is still in Edit while the
    // export runs.
    typeInCell(1, "KULLANICI", QStringLiteral("Veli Can"));
    ASSERT_EQ(list().state(), db::DataSet::State::Edit);
    dialogs.setNextAnswer(path("liste.xls"));
    pressExport();
    EXPECT_TRUE(boxes.asked().empty());
    const auto sheets = readXls(path("liste.xls"));
    // The pending edit is cancelled once the export is done, so it never reaches the database the
    // later tests read.
    list().cancel();
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    ASSERT_EQ(s.rows.size(), 6u);
    const size_t user = at(s, "Kullanıcı"), kodu = at(s, "Müşteri Kodu"), tutar = at(s, "Tutar");
    const char* users[] = {"Ayşe Kaya", "Veli Can", "Ayşe Kaya", "Ayşe Kaya"};
    const char* codes[] = {"A5", "A1", "A6", "A2"};
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(s.at(r + 1, user).text, QString::fromUtf8(users[r])) << r;
        EXPECT_EQ(s.at(r + 1, kodu).text, QLatin1String(codes[r])) << r;
    }
    // The rest of the edited row still comes through: A1's amount of 100 and its due date 10 days
    // back.
    EXPECT_DOUBLE_EQ(s.at(2, tutar).number, 100);
    EXPECT_EQ(s.at(2, at(s, "Vade Tarihi")).text, iso(day(-10)));
}

TEST_F(ListExportTest, MovedHiddenFilteredAndSortedColumnsAreWrittenAsShown) {
    showPage();
    view().setColumnVisible(column("CEP_TEL"), false);
    // KODU moves to the first visual place, so Müşteri Kodu becomes the first caption written.
    view().setColumnPosition(column("KODU"), 1, 0);
    // Only A5 and A2 carry Ltd in their names; the caption click then sorts them by code, A2
    // before A5.
    view().setFilter(column("ADI_UNVANI"), QStringLiteral("%Ltd"));
    view().clickCaption(column("KODU"));
    ASSERT_EQ(codes(), texts({"A2", "A5"}));

    dialogs.setNextAnswer(path("liste"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"));
    pressExport();
    EXPECT_TRUE(boxes.asked().empty());
    const auto sheets = readXlsx(path("liste.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& s = sheets[0];
    const QStringList header = s.row(0);
    EXPECT_EQ(header.first(3), texts({"Müşteri Kodu", "E.Türü", "Evrak No"}));
    EXPECT_FALSE(header.contains(QStringLiteral("Cep Telefonu")));
    // Sixteen captions, less the hidden Cep Telefonu, leave 15.
    EXPECT_EQ(header.size(), 15);
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.at(1, 0).text, QStringLiteral("A2"));
    EXPECT_EQ(s.at(2, 0).text, QStringLiteral("A5"));
    const size_t tutar = at(s, "Tutar");
    EXPECT_DOUBLE_EQ(s.at(1, tutar).number, 200.5);
    // The grid's display pattern for amounts comes through as the Excel format #,##0.00.
    EXPECT_EQ(s.at(1, tutar).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(s.at(1, at(s, "Vade Tarihi")).text, iso(day(0)));
    // Totals cover only the rows shown: 200.5 + 75.25 = 275.75, with a count of 2.
    EXPECT_DOUBLE_EQ(s.at(3, tutar).number, 275.75);
    EXPECT_DOUBLE_EQ(s.at(3, at(s, "E.Türü")).number, 2);
}

// With no answer queued, the file dialog ends the export: the folder stays empty and no message
// box appears.
TEST_F(ListExportTest, CancellingTheDialogWritesNothing) {
    showPage();
    pressExport();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(ListExportTest, AnExistingFileIsReplacedOnlyWhenTheClerkSaysYes) {
    showPage();
    writeOldFile();
    // The replace question names only the file, not its folder, and offers Yes and No under a
    // warning icon.
    const platform::MessageBoxRequest question{
        QStringLiteral("liste.xls zaten var.\nDeğiştirmek istiyor musunuz?"), QStringLiteral("Dikkat"),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};
    // "Hayır" shows the dialog again on that name; cancelling it then writes nothing.
    dialogs.setNextAnswer(path("liste"));
    // After No, the dialog opens a second time proposing liste.xls. No answer is queued for it, so
    // the export ends and the old bytes stay.
    boxes.setNextAnswer(QMessageBox::No);
    pressExport();
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{question});
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[1].proposed, path("liste.xls"));
    EXPECT_EQ(contents(path("liste.xls")), QByteArray("eski"));

    boxes.clear();
    dialogs.setNextAnswer(path("liste.xls"));
    boxes.setNextAnswer(QMessageBox::Yes);
    pressExport();
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{question});
    // Yes replaces the four-byte file with a sheet of six rows, and no second file is left beside
    // it.
    EXPECT_EQ(readXls(path("liste.xls")).at(0).rows.size(), 6u);
    EXPECT_EQ(files(), QStringList{QStringLiteral("liste.xls")});
}

TEST_F(ListExportTest, TheFooterTotalIsTheExactSumOfTheAmounts) {
    // Amounts whose sum in binary floating point, in the list's order, is 4076639.7700000005.
    db::Statement amounts(dm.Tr_Edit, QStringLiteral("UPDATE BELVOR SET TUTAR = ? WHERE KODU = ?"));
    const std::pair<const char*, double> rows[] = {{"A5", 4076639.47}, {"A1", 0.1}, {"A6", 0.0}, {"A2", 0.2}};
    for (const auto& [kodu, tutar] : rows)
        amounts.execute({tutar, QString::fromLatin1(kodu)});
    showPage();
    ASSERT_EQ(codes(), texts({"A5", "A1", "A6", "A2"}));
    // Guards the premise: if these doubles happened to add up exactly, the test would prove
    // nothing about how the total is formed.
    ASSERT_NE(4076639.47 + 0.1 + 0.0 + 0.2, 4076639.77);
    // The footer shows Turkish grouping, with dots for thousands and a decimal comma.
    EXPECT_EQ(view().footerText(column("TUTAR")), QStringLiteral("4.076.639,77"));

    for (const char* name : {"liste.xls", "liste.xlsx"}) {
        SCOPED_TRACE(name);
        dialogs.setNextAnswer(path(name));
        pressExport();
        const auto sheets =
            QLatin1String(name).endsWith(QLatin1String("x")) ? readXlsx(path(name)) : readXls(path(name));
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_EQ(sheets[0].rows.size(), 6u);
        // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, so a total that is off only in its last bits,
        // like the plain floating sum, fails.
        EXPECT_EQ(sheets[0].at(5, at(sheets[0], "Tutar")).number, 4076639.77);
    }
}

TEST_F(ListExportTest, ATargetThatCannotBeWrittenSaysWhyInTurkishWithTheFileAndLeavesTheFolderAsItWas) {
    showPage();
    // A folder carrying the target's name, so no file can be created at that path.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("klasor.xls")));
    const QString cannot = QStringLiteral("Export edilecek dosya oluşturulamıyor");
    const struct {
        QString name;
        QString reason;
    } cases[] = {
        {path("klasor.xls"), QStringLiteral("Bu adda bir klasör var.")},
        {path("yok/liste.xls"), QStringLiteral("Dosya ya da bulunduğu klasör yok.")},
    };
    for (const auto& c : cases) {
        boxes.clear();
        dialogs.setNextAnswer(c.name);
        pressExport();
        ASSERT_EQ(boxes.asked().size(), 1u) << c.name.toStdString();
        EXPECT_EQ(boxes.asked()[0].icon, QMessageBox::Critical);
        // The message joins a fixed first line, the path with native separators, and the Turkish
        // reason after a colon.
        EXPECT_EQ(boxes.asked()[0].text, cannot + u'\n' + QDir::toNativeSeparators(c.name) +
                                             QStringLiteral(" dosyası yazılamadı: ") + c.reason);
    }
    // Neither failure left a file or a temporary in the folder; only the folder made above
    // remains.
    EXPECT_EQ(files(), QStringList{QStringLiteral("klasor.xls")});
    EXPECT_TRUE(QFileInfo(path("klasor.xls")).isDir());
}

// A disk that fills up: files may not grow past a few bytes while it lives.
class FullDisk {
public:
    // SIGXFSZ is ignored first. A write past the soft file-size limit would otherwise end the
    // process; with the signal ignored, the write fails with an error the export can report.
    explicit FullDisk(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Undoes the constructor in reverse order: the limit first, then the previous signal handler.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    // Copying is removed, so only one object restores the saved limit and handler.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

TEST_F(ListExportTest, AFullDiskShowsTheWriteErrorAndLeavesTheOldFileAndNoTemporary) {
    showPage();
    writeOldFile();
    // liste.xls exists from writeOldFile and needs Yes to the replace question. liste.xlsx does
    // not exist, so only the error box is shown for it.
    for (const char* name : {"liste.xls", "liste.xlsx"}) {
        boxes.clear();
        dialogs.setNextAnswer(path(name));
        // The old file may be replaced.
        const bool exists = QFileInfo::exists(path(name));
        if (exists)
            boxes.setNextAnswer(QMessageBox::Yes);
        {
            // The limit is small enough that the write fails, as the expected message shows. The
            // block ends the limit before any check runs.
            FullDisk full(1500);
            pressExport();
        }
        // The replace question when it is asked, plus the error: 2 for liste.xls, 1 for
        // liste.xlsx.
        ASSERT_EQ(boxes.asked().size(), exists ? 2u : 1u) << name;
        EXPECT_EQ(boxes.asked().back().text,
                  QStringLiteral("XLS dosyayı kaydederken hata\n%1 dosyası yazılamadı: Dosya, diskin ya da "
                                 "sistemin izin verdiği en büyük boyutu aşıyor.")
                      .arg(path(name)));
    }
    // The failed writes left the old bytes untouched and no partial liste.xlsx or temporary
    // behind.
    EXPECT_EQ(contents(path("liste.xls")), QByteArray("eski"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("liste.xls")});
}

TEST_F(ListExportTest, CancellingTheProgressLeavesTheOldFileAndNoTemporary) {
    showPage();
    writeOldFile();
    dialogs.setNextAnswer(path("liste.xls"));
    boxes.setNextAnswer(QMessageBox::Yes);
    bool cancelled = false;
    // The progress shows at once here; "İptal" is pressed as soon as it is up.
    QTimer press;
    // Each tick looks among the top-level windows for a visible progress dialog, checks its cancel
    // button and label, then presses it.
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                auto* cancel = p->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
                // The label counts the rows being written, the four of the list.
                EXPECT_TRUE(p->labelText().contains(QStringLiteral("4 satır")))
                    << p->labelText().toStdString();
                cancel->click();
                cancelled = true;
            }
    });
    // A repeating zero-interval timer, so it fires again and again while exportGrid processes
    // events, until the progress dialog is up.
    press.start(0);
    // exportGrid is called directly with the page and the grid; an empty returned string is what
    // the test expects once the export is cancelled.
    EXPECT_EQ(forms::exportGrid(page.get(), view(), 0), QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(contents(path("liste.xls")), QByteArray("eski"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("liste.xls")});
}

// Each grid display pattern becomes an Excel format. A leading comma turns into #,##0 grouping,
// the negative section after the semicolon and the trailing space are dropped, and an empty
// pattern stays empty.
TEST(ExcelNumberFormat, GridPatternsBecomeExcelFormats) {
    const std::pair<const char*, const char*> cases[] = {
        {",0.00 ;-,0.00 ", "#,##0.00"},        {",0.00", "#,##0.00"}, {",0", "#,##0"},
        {",0.##########", "#,##0.##########"}, {"0.00", "0.00"},      {"", ""},
    };
    for (const auto& [pattern, excel] : cases)
        EXPECT_EQ(forms::excelNumberFormat(QLatin1String(pattern)), QLatin1String(excel)) << pattern;
}

} // namespace
