/*
 * Creates a company database once for the suite with five receivables whose names and cities
 * differ in Turkish case and in dotted and dotless i. For each test it opens the list data set
 * ordered by ID and builds a grid view over it. The rows are inserted through a temporary data
 * module and committed. Each test works through the member module, and TearDown rolls back its
 * Tr_Edit and destroys the view before the list closes. Helpers read a column's shown texts, read
 * a stored value with a separate query, and show the view.
 */
#include "gridfixture.h"

#include "companyfolder.h"
#include "data/dbfolder.h"
#include "platform/componenttexts.h"

#include <QTest>

using widgets::GridBand;
using widgets::GridColumn;
using widgets::Summary;

namespace {

// One row as the suite inserts it; an invalid date stands for an empty due date.
struct Receivable {
    const char* kodu;
    const char* name;
    double tutar;
    QDate vade;
    const char* sehir;
    const char* grup;
};

} // namespace

void GridTest::SetUpTestSuite() {
    platform::applyComponentTexts();
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    database = makeCompanyA(dir->path());

    data::TFrm_DataModule dm;
    connectAsAdmin(dm.Database, database);
    db::DataSet& card = dm.Tbl_Cari_Kart;
    card.open();
    const Receivable rows[] = {
        {"M1", "Çınar Ltd", 100.5, QDate(2024, 3, 1), "İstanbul", "A"},
        {"M2", "Cem Ticaret", 2000, QDate(2024, 3, 2), "Isparta", "B"},
        {"M3", "ışık Gıda", 50.25, QDate(), "izmir", "A"},
        {"M4", "İnci Ltd", 1000, QDate(2024, 3, 1), "Izmir", "B"},
        {"M5", "Demir Ltd. Şti", 0, QDate(2024, 2, 28), "Bursa", "A"},
    };
    // ids is static, so it is cleared first; IDs are appended in row order, so ids[i] is the ID of
    // rows[i].
    ids.clear();
    for (const Receivable& r : rows) {
        card.insert();
        card.setValue(QStringLiteral("KODU"), QString::fromUtf8(r.kodu));
        card.setValue(QStringLiteral("ADI_UNVANI"), QString::fromUtf8(r.name));
        card.setValue(QStringLiteral("TUTAR"), r.tutar);
        // A default QDate is invalid and becomes a null VADE, as in the third row.
        card.setValue(QStringLiteral("VADE"), r.vade.isValid() ? QVariant(r.vade) : QVariant());
        card.setValue(QStringLiteral("SEHIR"), QString::fromUtf8(r.sehir));
        card.setValue(QStringLiteral("GRUP"), QString::fromUtf8(r.grup));
        card.setValue(QStringLiteral("KULLANICI"), QStringLiteral("Ayşe Kaya"));
        card.post();
        ids << card.value(QStringLiteral("ID")).toInt();
    }
    card.close();
    // Committing here keeps the five rows through every test's rollback.
    dm.pFIBTransaction1.commit();
}

void GridTest::TearDownTestSuite() {
    dir.reset();
}

void GridTest::SetUp() {
    connectAsAdmin(dm.Database, database);
    // ORDER BY ID shows the rows in insertion order, the same order as ids.
    list().setSelectSql({QStringLiteral("SELECT BELVOR.* FROM BELVOR ORDER BY ID")});
    list().open();
    view = makeView();
}

void GridTest::TearDown() {
    // The view is reset before the list closes, the reverse of the order in SetUp.
    view.reset();
    list().close();
    dm.Tr_Edit.rollback();
}

std::unique_ptr<widgets::GridView> GridTest::makeView() {
    auto v = std::make_unique<widgets::GridView>(QStringLiteral("grid"));
    // Bands are numbered by the order they are added: 0 is the hidden left band, 1 the data and 2
    // the command band. Columns refer to bands by these indexes.
    v->addBand({QStringLiteral("Sol"), false, false});
    v->addBand({QStringLiteral("Veri"), true, false});
    v->addBand({QStringLiteral("Komut"), true, true});
    // Builds a data column in band 1, named after its field and not focusable unless a caller
    // changes that afterwards.
    auto data = [&](const char* field, const char* caption, int position, int width) {
        GridColumn c;
        c.name = QLatin1String(field);
        c.field = QLatin1String(field);
        c.caption = QString::fromUtf8(caption);
        c.band = 1;
        c.position = position;
        c.width = width;
        c.focusable = false;
        return c;
    };
    GridColumn kodu = data("KODU", "Müşteri Kodu", 0, 70);
    kodu.summary = Summary::Count;
    kodu.summaryFormat = QStringLiteral(" ,0");
    v->addColumn(kodu);
    v->addColumn(data("ADI_UNVANI", "Adı/Ünvanı", 1, 150));
    GridColumn tutar = data("TUTAR", "Tutar", 2, 85);
    tutar.summary = Summary::Sum;
    tutar.summaryFormat = QStringLiteral(",0.00");
    v->addColumn(tutar);
    GridColumn vade = data("VADE", "Vade Tarihi", 3, 65);
    vade.sortable = false;
    v->addColumn(vade);
    v->addColumn(data("SEHIR", "Şehir", 4, 100));
    // Only these two data columns can take the focus and be edited.
    for (const auto& [field, caption, position] :
         {std::tuple("KULLANICI", "Kullanıcı", 5), {"GRUP", "Grup", 6}}) {
        GridColumn c = data(field, caption, position, 100);
        c.focusable = true;
        c.editable = true;
        v->addColumn(c);
    }
    // Button columns have no field; their positions start again at 0 inside band 2, and they can
    // be neither sorted nor filtered.
    for (const auto& [name, caption, text, position] :
         {std::tuple("GRD_DEGISTIR", " ", "Düzenle", 0), {"GRD_SIL", "", "Sil", 1}}) {
        GridColumn c;
        c.name = QLatin1String(name);
        c.caption = QString::fromUtf8(caption);
        c.buttonText = QString::fromUtf8(text);
        c.band = 2;
        c.position = position;
        c.width = 75;
        c.sortable = false;
        c.filterable = false;
        v->addColumn(c);
    }
    v->setDataSet(list());
    v->resize(1000, 400);
    return v;
}

// Walks rows 0 to rowCount()-1 and looks up the column index by name on each row.
QStringList GridTest::texts(const char* name) const {
    QStringList out;
    for (int row = 0; row < view->rowCount(); ++row)
        out << view->cellText(row, column(name));
    return out;
}

// Runs its own query on Tr_Edit, the same transaction the test works in. The column name and id
// are pasted into the SQL text, so column must be a real column of BELVOR. Returns the first field
// of the first row.
QVariant GridTest::stored(int id, const char* column) {
    db::DataSet probe(dm.Tr_Edit);
    probe.setSelectSql(
        {QStringLiteral("SELECT %1 FROM BELVOR WHERE ID = %2").arg(QLatin1String(column)).arg(id)});
    probe.open();
    return probe.valueAt(0, 0);
}

void GridTest::show() {
    view->show();
    view->activateWindow();
    // Waits for the view to be exposed, not for it to become active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
}
