#include "forms/card/promisespage.h"

#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

namespace forms {

namespace {

const QString kAmountColumn = QStringLiteral("cxGridDBBandedTableView2Column1");

} // namespace

PromisesPage::PromisesPage(DataModules& modules, QWidget* parent)
    : DetailPage(modules, modules.company->Tbl_Odeme, QStringLiteral("Ödeme Sözü Ekle "), "cxButton2",
                 QStringLiteral("cxGridDBBandedTableView2"), QStringLiteral("Ödeme Sözleri"), parent) {
    const Column shown[] = {{"cxGridDBBandedTableView2Column1", "ODEME_TUTAR", "Ödeme Tutarı", 105, true},
                            {"cxGridDBBandedTableView2Column2", "ODEME_TARIHI", "Ödeme Tarihi", 92, true},
                            {"cxGridDBBandedColumn2", "KAYIT_TARIHI", "Kayıt Tarihi", 131, true},
                            {"cxGridDBBandedColumn4", "KULLANICI", "Kullanıcı", 135, false}};
    addColumns(shown);
    addCommandColumn("cxGridDBBandedColumn5", QStringLiteral("Sil"), [this] { deleteClicked(); });
    finish();
    // Handled once the cell's editor has closed and the view has moved on, as a refresh closes editors.
    connect(
        &view(), &widgets::GridView::valueChanged, this,
        [this] { platform::guarded([this] { valueChanged(); }); }, Qt::QueuedConnection);
}

void PromisesPage::addClicked() {
    if (!keepCardEdits())
        return;
    addRow(QStringLiteral("kayit_tarihi"));
    // The amount cell of the new row takes the keyboard, its editor open.
    widgets::GridView& v = view();
    v.editCell(v.currentRow(), v.columnIndex(kAmountColumn));
}

void PromisesPage::valueChanged() {
    data::TFrm_DataModule& dm = company();
    // A save or a cancel since the change has already dealt with the row.
    if (!dm.Tbl_Odeme.isEditing())
        return;
    widgets::GridView& v = view();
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

void PromisesPage::deleteClicked() {
    if (removeCurrent())
        company().Tbl_Cari_Kart.fullRefresh();
}

} // namespace forms
