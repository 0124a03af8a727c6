#include "platform/filedialog.h"

#include <gtest/gtest.h>

namespace {

const QStringList kFilters{QStringLiteral("Microsoft Excel Belgesi (*.xls)"),
                           QStringLiteral("Excel Çalışma Kitabı (*.xlsx)")};

TEST(FileDialogScript, RecordsEachDialogAndCompletesNamesAsTheDialogWould) {
    platform::FileDialogScript script;
    const platform::SaveFileRequest request{QString(), kFilters, QStringLiteral("xls")};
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
        EXPECT_EQ(answer.filter, c.filter.isEmpty() ? kFilters[0] : c.filter);
    }
    // With no answer left the dialog is cancelled.
    EXPECT_TRUE(platform::saveFileName(nullptr, request).fileName.isEmpty());
    ASSERT_EQ(script.asked().size(), std::size(cases) + 1);
    EXPECT_EQ(script.asked().back(), request);
}

} // namespace
