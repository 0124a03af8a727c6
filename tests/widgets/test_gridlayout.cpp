/*
 * Tests storing grid layouts in an INI file, and reading them back, in a temporary directory that
 * is encoded in code page 1254. What comes back is column visibility, width, order and sort; the
 * filter does not come back. Storing rewrites only the sections that belong to the stored view.
 * Files, versions or values that do not fit are ignored without changing the designed layout. The
 * order of the column list comes back only if it is whole.
 */
#include "gridfixture.h"

#include "core/cp1254.h"
#include "core/inifile.h"
#include "widgets/grid/gridlayout.h"
#include "widgets/grid/gridtable.h"

#include <QFile>
#include <QHeaderView>

using widgets::SortOrder;

namespace {

class GridLayoutTest : public GridTest {
protected:
    // The file lives in the fixture's temporary directory, which is deleted along with it.
    QString path() const { return files.filePath(QStringLiteral("AListe")); }
    // Writes UTF-8 source text as code page 1254 bytes. read returns the raw bytes, or an empty
    // array when the file is missing.
    void write(const char* text) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(core::encodeCp1254(QString::fromUtf8(text)));
    }
    QByteArray read() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Captions as the scrolling table shows them, left to right.
    QStringList shownCaptions(const widgets::GridView& v) const {
        QStringList out;
        const QHeaderView& h = *v.mainTable().horizontalHeader();
        for (int visual = 0; visual < h.count(); ++visual) {
            const int logical = h.logicalIndex(visual);
            if (!h.isSectionHidden(logical))
                out << v.columnAt(logical).caption;
        }
        return out;
    }

    QTemporaryDir files;
};

// Two caption clicks leave ADI_UNVANI sorted descending. The KODU filter is set but must not
// appear in the stored file.
TEST_F(GridLayoutTest, ARestartShowsTheLayoutAsLeftButNotTheFilter) {
    view->setColumnVisible(column("SEHIR"), false);
    view->setColumnWidth(column("ADI_UNVANI"), 222);
    view->setColumnPosition(column("TUTAR"), 1, 0);
    view->setColumnVisible(column("GRD_SIL"), false);
    view->clickCaption(column("ADI_UNVANI"));
    view->clickCaption(column("ADI_UNVANI"));
    view->setFilter(column("KODU"), QStringLiteral("M4"));
    widgets::storeGridLayout(path(), {view.get()});
    EXPECT_FALSE(read().contains("M4"));

    auto again = makeView();
    // Before restoring, the fresh view shows the designed order, which starts with KODU.
    EXPECT_EQ(shownCaptions(*again).first(), QStringLiteral("Müşteri Kodu"));
    widgets::restoreGridLayout(path(), {again.get()});
    EXPECT_EQ(shownCaptions(*again), shownCaptions(*view));
    EXPECT_EQ(shownCaptions(*again).first(), QStringLiteral("Tutar"));
    EXPECT_FALSE(again->column(column("SEHIR")).visible);
    EXPECT_TRUE(again->mainTable().isColumnHidden(4));
    EXPECT_EQ(again->column(column("ADI_UNVANI")).width, 222);
    EXPECT_EQ(again->mainTable().columnWidth(1), 222);
    EXPECT_FALSE(again->column(column("GRD_SIL")).visible);
    EXPECT_EQ(again->column(column("ADI_UNVANI")).sortOrder, SortOrder::Descending);
    // The restored descending sort is applied to the rows too, putting İnci Ltd first.
    EXPECT_EQ(again->cellText(0, column("ADI_UNVANI")), QStringLiteral("İnci Ltd"));
    EXPECT_EQ(again->filter(column("KODU")), QString());
    EXPECT_EQ(again->rowCount(), 5);

    // Storing the restored view changes nothing.
    const QByteArray first = read();
    widgets::storeGridLayout(path(), {again.get()});
    EXPECT_EQ(read(), first);
}

TEST_F(GridLayoutTest, StoringReplacesOnlyTheViewsOwnSections) {
    // The grid2 sections belong to another view and survive. Section names match without regard to
    // case, so "GRID/Gone" counts as this view's and is dropped, being a column the view lacks.
    // Unrelated sections survive too. The view's own section appears once, now with Version 1, and
    // its columns are written with their current widths, such as TUTAR's 85.
    write("[Main]\r\nVersion=2\r\n"
          "[grid2: View]\r\nVersion=1\r\n"
          "[grid2/KODU: Column]\r\nWidth=5\r\n"
          "[GRID/Gone: Column]\r\nWidth=5\r\n"
          "[grid: View]\r\nVersion=0\r\n"
          "[Başka]\r\nAnahtar=Değer\r\n");
    widgets::storeGridLayout(path(), {view.get()});
    core::IniFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("grid2/KODU: Column"), QStringLiteral("Width")), QStringLiteral("5"));
    EXPECT_EQ(file.value(QStringLiteral("Başka"), QStringLiteral("Anahtar")), QStringLiteral("Değer"));
    EXPECT_FALSE(file.sections().contains(QStringLiteral("GRID/Gone: Column"), Qt::CaseInsensitive));
    EXPECT_EQ(file.value(QStringLiteral("grid: View"), QStringLiteral("Version")), QStringLiteral("1"));
    EXPECT_EQ(file.value(QStringLiteral("grid/TUTAR: Column"), QStringLiteral("Width")),
              QStringLiteral("85"));
    EXPECT_EQ(read().count("[grid: View]"), 1);
}

TEST_F(GridLayoutTest, WhatDoesNotFitIsIgnored) {
    const QStringList designed = shownCaptions(*view);
    struct Case {
        const char* why;
        const char* file;
    };
    // Covers a missing file, bytes that are not a layout, unknown file or view versions, and
    // values that are out of range, unparsable or for unknown columns and bands. Each leaves the
    // designed captions, ADI_UNVANI's 150-pixel width, no sort, a visible footer and KODU first in
    // the column list.
    const Case cases[] = {
        {"no file", nullptr},
        {"not a layout", "\x01\x02garbage\r\n=\r\n[\r\n"},
        {"another file version",
         "[Main]\r\nVersion=3\r\n[grid: View]\r\nVersion=1\r\n[grid/KODU: Column]\r\nVisible=False\r\n"},
        {"another view version", "[grid: View]\r\nVersion=7\r\n[grid/KODU: Column]\r\nVisible=False\r\n"},
        {"bad values",
         "[grid: View]\r\nVersion=1\r\nFooter=belki\r\n"
         "[grid/KODU: "
         "Column]\r\nVisible=evet\r\nWidth=-4\r\nBand=9\r\nColIndex=x\r\nSortOrder=5\r\nSortIndex=0\r\n"
         "[grid/ADI_UNVANI: Column]\r\nWidth=99999999999\r\nIndex=40\r\n"
         "[grid/YOK: Column]\r\nVisible=False\r\nWidth=10\r\nBand=1\r\nColIndex=0\r\n"
         "[grid/Veri: Band]\r\nVisible=hayır\r\n"},
    };
    for (const Case& c : cases) {
        // Removes the file left by the previous case, so the case without a file starts with none.
        QFile::remove(path());
        if (c.file)
            write(c.file);
        auto fresh = makeView();
        widgets::restoreGridLayout(path(), {fresh.get()});
        EXPECT_EQ(shownCaptions(*fresh), designed) << c.why;
        EXPECT_EQ(fresh->column(column("ADI_UNVANI")).width, 150) << c.why;
        EXPECT_EQ(fresh->column(column("KODU")).sortOrder, SortOrder::None) << c.why;
        EXPECT_TRUE(fresh->isFooterVisible()) << c.why;
        EXPECT_EQ(fresh->column(0).name, QStringLiteral("KODU")) << c.why;
    }
}

TEST_F(GridLayoutTest, ColumnListOrderComesBackOnlyWhenWhole) {
    std::vector<int> reversed;
    for (int i = view->columnCount() - 1; i >= 0; --i)
        reversed.push_back(i);
    // Stores the column list from 8 down to 0, so GRD_SIL comes first and KODU last.
    view->setColumnOrder(reversed);
    EXPECT_EQ(view->column(0).name, QStringLiteral("GRD_SIL"));
    widgets::storeGridLayout(path(), {view.get()});

    auto again = makeView();
    widgets::restoreGridLayout(path(), {again.get()});
    EXPECT_EQ(again->column(0).name, QStringLiteral("GRD_SIL"));
    EXPECT_EQ(again->column(8).name, QStringLiteral("KODU"));

    // Two columns claiming one place: the designed order stays.
    core::IniFile file(path());
    // Gives KODU index 0, which GRD_SIL already holds. With two columns in one place the list is
    // not whole, and the designed order is kept.
    file.setValue(QStringLiteral("grid/KODU: Column"), QStringLiteral("Index"), QStringLiteral("0"));
    file.save();
    auto third = makeView();
    widgets::restoreGridLayout(path(), {third.get()});
    EXPECT_EQ(third->column(0).name, QStringLiteral("KODU"));
}

} // namespace
