#include "editorfixture.h"

#include "widgets/dbedits.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kRefused = QStringLiteral("Geçersiz giriş. Değişikliklerin iptali için Escape tuşunu kullanın");

// An amount typed or pasted into the card's amount editor or into an amount
// cell of a grid, then posted and read back from the database as its text.
class AmountInputTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        editor->bind(card(), QStringLiteral("TUTAR"));
        grid->addBand({QStringLiteral("Veri"), true, false});
        widgets::GridColumn tutar;
        tutar.name = tutar.field = tutar.caption = QStringLiteral("TUTAR");
        tutar.editable = true;
        tutar.summary = widgets::Summary::Sum;
        tutar.summaryFormat = QStringLiteral(",0.00");
        grid->addColumn(tutar);
        grid->setDataSet(card());
        layout->addWidget(grid);
        window.resize(500, 400);
    }

    enum class Where { Card, Cell };
    enum class How { Typed, Pasted };

    // Puts the text into the place, tries to leave it; the question asked, if any.
    QWidget* enter(Where where, How how, const QString& text) {
        QWidget* target = editor;
        // Return in the cell moves on to the next row; every case works on the first receivable.
        EXPECT_TRUE(card().locate(QStringLiteral("ID"), first));
        if (where == Where::Card) {
            focus(editor);
        } else {
            focus(grid);
            EXPECT_TRUE(grid->editCell(card().currentRow(), 0));
            target = QApplication::focusWidget();
        }
        auto* line = qobject_cast<QLineEdit*>(target);
        EXPECT_NE(line, nullptr);
        if (!line)
            return target;
        line->selectAll();
        if (how == How::Typed) {
            typeText(line, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(line->text(), text);
        QTest::keyClick(line, where == Where::Card ? Qt::Key_Tab : Qt::Key_Return);
        // Taken input moves the cell editor on to the next row, to be left unchanged.
        if (where == Where::Cell && QApplication::focusWidget() != target && grid->mainTable().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return target;
    }

    // TUTAR as the database holds it, read after posting what the row has.
    QString stored() {
        card().postIfEditing();
        db::DataSet probe(dm.pFIBTransaction1);
        probe.setSelectSql(
            {QStringLiteral("SELECT CAST(TUTAR AS VARCHAR(40)) FROM BELVOR WHERE ID = %1").arg(first)});
        probe.open();
        return probe.valueAt(0, 0).toString();
    }

    widgets::AmountEdit* editor = new widgets::AmountEdit;
    widgets::GridView* grid = new widgets::GridView(QStringLiteral("cells"));
};

TEST_F(AmountInputTest, AmountsAreStoredExactlyOrRefusedWithTheEditorsMessage) {
    struct Case {
        const char* text;
        const char* stored; // nullptr: refused, the stored amount stays
        const char* shown;  // in the card's editor once taken
    };
    const Case cases[] = {
        {"999.999.999.999.999,99", "999999999999999.99", "999.999.999.999.999,99 "},
        {"999999999999999,99", "999999999999999.99", "999.999.999.999.999,99 "},
        {"-0,05", "-0.05", "-0,05 "},
        {"92233720368547758,07", "92233720368547758.07", "92.233.720.368.547.758,07 "},
        {"12,50", "12.50", "12,50 "},
        {"1e20", nullptr, nullptr},
        {"1,5E3", nullptr, nullptr},
        {"123456789012345678901234", nullptr, nullptr},
        {"92233720368547758,08", nullptr, nullptr},
        {"1,234", nullptr, nullptr},
    };
    for (const Where where : {Where::Card, Where::Cell}) {
        for (const How how : {How::Typed, How::Pasted}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << (where == Where::Card ? "card " : "cell ")
                                                << (how == How::Typed ? "typed " : "pasted ") << c.text);
                boxes.clear();
                const QString before = stored();
                QWidget* target = enter(where, how, QString::fromLatin1(c.text));
                if (c.stored) {
                    EXPECT_TRUE(boxes.asked().empty());
                    if (where == Where::Card) {
                        EXPECT_EQ(editor->text(), QLatin1String(c.shown));
                    }
                    EXPECT_EQ(stored(), QLatin1String(c.stored));
                    continue;
                }
                ASSERT_EQ(boxes.asked().size(), 1u);
                EXPECT_EQ(boxes.asked()[0].text, kRefused);
                EXPECT_EQ(QApplication::focusWidget(), target) << "the focus stays to correct the input";
                QTest::keyClick(target, Qt::Key_Escape);
                EXPECT_EQ(stored(), before);
            }
        }
    }
}

TEST_F(AmountInputTest, TheListAndItsTotalShowTheAmountsExactly) {
    // The other receivable owes -50,00.
    enter(Where::Card, How::Typed, QStringLiteral("999.999.999.999.999,99"));
    ASSERT_EQ(stored(), QStringLiteral("999999999999999.99"));
    EXPECT_EQ(grid->cellText(card().currentRow(), 0), QStringLiteral("999.999.999.999.999,99 "));
    EXPECT_EQ(grid->footerText(0), QStringLiteral("999.999.999.999.949,99"));
    EXPECT_TRUE(boxes.asked().empty());
}

} // namespace
