#include "forms/card/promisespage.h"

#include "data/currentuser.h"
#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "widgets/gridtable.h"
#include "widgets/gridview.h"

#include <QPushButton>

namespace forms {

namespace {

const QString kAmountColumn = QStringLiteral("cxGridDBBandedTableView2Column1");

} // namespace

PromisesPage::PromisesPage(QWidget* parent) : QWidget(parent) {
    cxButton2 = commandButton(QStringLiteral("Ödeme Sözü Ekle "), "cxButton2", 115);
    onClick(cxButton2, [this] { cxButton2Click(); });
    buildGrid();
    layOutPage(this, cxButton2, cxGridDBBandedTableView2);
}

void PromisesPage::buildGrid() {
    auto* v = detailView(QStringLiteral("cxGridDBBandedTableView2"), QStringLiteral("Ödeme Sözleri"));
    cxGridDBBandedTableView2 = v;
    struct Data {
        const char* name;
        const char* field;
        const char* caption;
        int width;
        bool editable;
    };
    const Data shown[] = {{"cxGridDBBandedTableView2Column1", "ODEME_TUTAR", "Ödeme Tutarı", 105, true},
                          {"cxGridDBBandedTableView2Column2", "ODEME_TARIHI", "Ödeme Tarihi", 92, true},
                          {"cxGridDBBandedColumn2", "KAYIT_TARIHI", "Kayıt Tarihi", 131, true},
                          {"cxGridDBBandedColumn4", "KULLANICI", "Kullanıcı", 135, false}};
    int position = 0;
    for (const Data& d : shown) {
        widgets::GridColumn c;
        c.name = QLatin1String(d.name);
        c.field = QLatin1String(d.field);
        c.caption = QString::fromUtf8(d.caption);
        c.position = position++;
        c.width = d.width;
        c.editable = d.editable;
        c.focusable = d.editable;
        v->addColumn(c);
    }
    widgets::GridColumn sil;
    sil.name = QStringLiteral("cxGridDBBandedColumn5");
    sil.buttonText = QStringLiteral("Sil");
    sil.position = position;
    sil.width = 75;
    sil.sortable = false;
    sil.filterable = false;
    v->addColumn(sil);
    finishDetailView(v, data::Frm_DataModule->Tbl_Odeme);
    // Handled once the cell's editor has closed and the view has moved on, as a refresh closes editors.
    connect(
        v, &widgets::GridView::valueChanged, this, [this] { platform::guarded([this] { valueChanged(); }); },
        Qt::QueuedConnection);
    connect(v, &widgets::GridView::buttonClicked, this, [this](const QString& column) {
        if (column == QLatin1String("cxGridDBBandedColumn5"))
            platform::guarded([this] { cxGridDBBandedColumn5Click(); });
    });
}

void PromisesPage::cxButton2Click() {
    if (!keepCardEdits(window()))
        return;
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    db::DataSet& promises = dm.Tbl_Odeme;
    promises.insert();
    promises.post();
    promises.edit();
    promises.setValue(QStringLiteral("belvor_id"), dm.Tbl_Cari_Kart.value(QStringLiteral("id")).toInt());
    promises.setValue(QStringLiteral("kullanici"), data::currentUserName());
    promises.setValue(QStringLiteral("kayit_tarihi"), nowToTheSecond());
    // The amount cell of the new row takes the keyboard, its editor open.
    widgets::GridView& v = *cxGridDBBandedTableView2;
    v.editCell(v.currentRow(), v.columnIndex(kAmountColumn));
}

void PromisesPage::valueChanged() {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    // A save or a cancel since the change has already dealt with the row.
    if (!dm.Tbl_Odeme.isEditing())
        return;
    widgets::GridView& v = *cxGridDBBandedTableView2;
    const QModelIndex cell = v.mainTable().currentIndex();
    const int column = cell.isValid() ? v.columnIndex(v.columnAt(cell.column()).name) : -1;
    const bool editing = v.mainTable().isEditing();
    dm.Tbl_Cari_Kart.postIfEditing();
    dm.Tbl_Odeme.edit();
    dm.Tbl_Odeme.post();
    dm.Tbl_Odeme.fullRefresh();
    dm.Tbl_Cari_Kart.fullRefresh();
    // The cell the user moved on to keeps the focus and its editor through the refresh.
    if (column < 0)
        return;
    if (editing)
        v.editCell(v.currentRow(), column);
    else
        v.setCurrentRow(v.currentRow(), column);
}

void PromisesPage::cxGridDBBandedColumn5Click() {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    db::DataSet& promises = dm.Tbl_Odeme;
    if (!promises.isOpen())
        return;
    if (promises.isEmpty()) {
        showNoRecord(this);
        return;
    }
    if (!confirmDelete(this) || !keepCardEdits(window()))
        return;
    promises.remove();
    dm.Tbl_Cari_Kart.fullRefresh();
}

} // namespace forms
