/*
 * Tests the save-file wrapper in two ways. In the first, a FileDialogScript stands in for the
 * user, to check how typed names get a suffix and how replacing an existing file is confirmed
 * through a scripted message box. In the second, the toolkit's real dialog is shown and its
 * listing is read to check Turkish labels and formats. Scripts record every request they receive,
 * so tests compare what was shown as well as what was chosen.
 */
#include "platform/filedialog.h"

#include "platform/componenttexts.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The first filter is the one an answer gets when it names none.
const QStringList kFilters{QStringLiteral("Microsoft Excel Belgesi (*.xls)"),
                           QStringLiteral("Excel Çalışma Kitabı (*.xlsx)")};

TEST(FileDialogScript, RecordsEachDialogAndCompletesNamesAsTheDialogWould) {
    platform::FileDialogScript script;
    const platform::SaveFileRequest request{QString(), kFilters, QStringLiteral("xls")};
    // A name without a suffix gets the chosen filter's extension, or xls when no filter or the
    // catch-all is chosen. A name that already ends in .xlsx keeps it under the .xls filter, and
    // the dot in folder a.b is not taken for a suffix.
    struct Case {
        QString typed;
        QString filter;
        QString expected;
    } cases[] = {
        {QStringLiteral("/tmp/liste"), {}, QStringLiteral("/tmp/liste.xls")},
        {QStringLiteral("/tmp/liste"), kFilters[1], QStringLiteral("/tmp/liste.xlsx")},
        {QStringLiteral("/tmp/liste.xlsx"), kFilters[0], QStringLiteral("/tmp/liste.xlsx")},
        {QStringLiteral("/tmp/a.b/liste"), {}, QStringLiteral("/tmp/a.b/liste.xls")},
        {QStringLiteral("/tmp/liste"), QStringLiteral("Tüm dosyalar (*)"), QStringLiteral("/tmp/liste.xls")},
    };
    for (const Case& c : cases) {
        script.setNextAnswer(c.typed, c.filter);
        const platform::SaveFileAnswer answer = platform::saveFileName(nullptr, request);
        EXPECT_EQ(answer.fileName, c.expected) << c.typed.toStdString();
        // An empty scripted filter comes back as the first filter.
        EXPECT_EQ(answer.filter, c.filter.isEmpty() ? kFilters[0] : c.filter);
    }
    // With no answer left the dialog is cancelled.
    EXPECT_TRUE(platform::saveFileName(nullptr, request).fileName.isEmpty());
    // Five answered dialogs plus the cancelled one, each with the request unchanged.
    ASSERT_EQ(script.asked().size(), std::size(cases) + 1);
    EXPECT_EQ(script.asked().back(), request);
}

TEST(SaveFileDialog, AnExistingFileIsChosenOnlyAfterYesAndNoGoesBackToTheDialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile old(dir.filePath(QStringLiteral("liste.xls")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // A folder whose name looks like a workbook, to check that it is not treated as a file to
    // replace.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("klasor.xls")));
    platform::FileDialogScript script;
    platform::MessageBoxScript boxes;
    const platform::SaveFileRequest request{QStringLiteral("Kaydet"), kFilters, QStringLiteral("xls")};
    const platform::MessageBoxRequest question{
        QStringLiteral("liste.xls zaten var.\nDeğiştirmek istiyor musunuz?"), QStringLiteral("Dikkat"),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};

    // The name is asked about as completed; "Hayır" shows the dialog again on that name.
    script.setNextAnswer(dir.filePath(QStringLiteral("liste")));
    // The typed liste becomes liste.xls, which exists, so the question comes first; No reopens the
    // dialog, and the next answer, yeni, gives yeni.xls.
    boxes.setNextAnswer(QMessageBox::No);
    script.setNextAnswer(dir.filePath(QStringLiteral("yeni")));
    EXPECT_EQ(platform::saveFileName(nullptr, request).fileName, dir.filePath(QStringLiteral("yeni.xls")));
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{question});
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0], request);
    platform::SaveFileRequest again = request;
    // The reopened dialog proposes the completed name that was refused.
    again.proposed = dir.filePath(QStringLiteral("liste.xls"));
    EXPECT_EQ(script.asked()[1], again);

    // "Evet" keeps it; a folder of that name is nothing to replace and is not asked about.
    boxes.clear();
    script.setNextAnswer(dir.filePath(QStringLiteral("liste.xls")));
    boxes.setNextAnswer(QMessageBox::Yes);
    EXPECT_EQ(platform::saveFileName(nullptr, request).fileName, dir.filePath(QStringLiteral("liste.xls")));
    script.setNextAnswer(dir.filePath(QStringLiteral("klasor.xls")));
    EXPECT_EQ(platform::saveFileName(nullptr, request).fileName, dir.filePath(QStringLiteral("klasor.xls")));
    // After clear, only the question about liste.xls was asked; the folder raised none.
    EXPECT_EQ(boxes.asked(), std::vector<platform::MessageBoxRequest>{question});

    // Cancelling the dialog shown again chooses nothing.
    boxes.clear();
    script.setNextAnswer(dir.filePath(QStringLiteral("liste.xls")));
    boxes.setNextAnswer(QMessageBox::No);
    // No reopens the dialog, and with no scripted answer left it is cancelled.
    EXPECT_TRUE(platform::saveFileName(nullptr, request).fileName.isEmpty());
    EXPECT_EQ(boxes.asked().size(), 1u);
}

// The shown file dialog's text of a column for the entry of that name.
QString shownText(QFileDialog& dialog, const QString& name, int column) {
    auto* view = dialog.findChild<QTreeView*>();
    if (!view || !view->model())
        return {};
    const QAbstractItemModel& model = *view->model();
    QModelIndex found;
    // The dialog reads the folder in the background.
    const bool listed = QTest::qWaitFor(
        [&] {
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
                if (model.index(row, 0, view->rootIndex()).data().toString() == name)
                    found = model.index(row, column, view->rootIndex());
            return found.isValid();
        },
        5000);
    return listed ? found.data().toString() : QString();
}

TEST(SaveFileDialog, TheToolkitsDialogSpeaksTurkish) {
    platform::applyComponentTexts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Faturalar")));
    QFile file(dir.filePath(QStringLiteral("liste.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1536 bytes is 1.5 × 1024, which the dialog must show as "1,50 kB" with a decimal comma.
    file.write(QByteArray(1536, 'x'));
    ASSERT_TRUE(file.flush());
    const QDateTime modified(QDate(2024, 3, 5), QTime(14, 7));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QString folderType, date, size, accept;
    // Runs once the modal dialog's event loop has started, because saveFileName does not return
    // until the dialog closes; rejecting the dialog makes the call return an empty name.
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        // Columns 1, 2 and 3 are size, type and modification time, in the toolkit's order for its
        // file list.
        folderType = shownText(*dialog, QStringLiteral("Faturalar"), 2);
        date = shownText(*dialog, QStringLiteral("liste.xls"), 3);
        size = shownText(*dialog, QStringLiteral("liste.xls"), 1);
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            accept = buttons->button(QDialogButtonBox::Save)->text().remove(u'&');
        dialog->reject();
    });
    EXPECT_TRUE(platform::saveFileName(nullptr, {QStringLiteral("Kaydet"), kFilters, QStringLiteral("xls"),
                                                 dir.filePath(QStringLiteral("liste.xls"))})
                    .fileName.isEmpty());
    EXPECT_EQ(folderType, QStringLiteral("Klasör"));
    EXPECT_EQ(date, QStringLiteral("05.03.2024 14:07"));
    EXPECT_EQ(size, QStringLiteral("1,50 kB"));
    EXPECT_EQ(accept, QStringLiteral("Kaydet"));
}

} // namespace
