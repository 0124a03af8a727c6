/*
 * Sets up the conversation notes page: four read-only columns, an edit and a delete button column,
 * and a preview of each note's text under its row. Adding writes a stamped row and opens the note
 * card as new, so leaving the card without "Tamam" deletes that row; editing opens the card on the
 * current row.
 */
#include "forms/card/notespage.h"

#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "forms/card/hatirlatma_kart.h"
#include "platform/messagebox.h"
#include "widgets/grid/gridview.h"

namespace forms {

NotesPage::NotesPage(DataModules& modules, QWidget* parent)
    : DetailPage(modules, modules.company->Tbl_Hatirlatma, QStringLiteral("Görüşme Ekle "), "cxButton1",
                 QStringLiteral("cxGridDBBandedTableView1"), QStringLiteral("Görüşme Notları"), parent) {
    const Column shown[] = {{nullptr, "KAYIT_TARIH", "Kayıt Tarihi", 105, false},
                            {nullptr, "GORUSME_SONUCU", "Görüşme Sonucu", 111, false},
                            {nullptr, "HATIRLATMA_TARIHI", "Sonraki Görüşme", 95, false},
                            {nullptr, "KULLANICI", "Kullanıcı", 135, false}};
    addColumns(shown);
    addCommandColumn("grd_edit", QStringLiteral("Düzenle"), [this] { editClicked(); });
    addCommandColumn("GRD_SIL", QStringLiteral("Sil"), [this] { deleteClicked(); });
    view().setPreview(QStringLiteral("NOTLAR"), 10);
    finish();
}

void NotesPage::addClicked() {
    if (!keepCardEdits())
        return;
    // A new note needs the card's receivable id for its owner field, so a card with no receivable
    // row stops here.
    if (company().Tbl_Cari_Kart.value(QStringLiteral("id")).isNull()) {
        platform::showMessage(window(),
                              QStringLiteral("Kartta bir alacak kaydı yok; görüşme notu eklenemez."));
        return;
    }
    addRow(QStringLiteral("kayit_tarih"));
    // The card is opened as new only after addRow has made the note the current row, so the card
    // records that row's ID.
    ShowNoteCard(true, company());
}

void NotesPage::editClicked() {
    if (keepCardEdits())
        ShowNoteCard(false, company());
}

void NotesPage::deleteClicked() {
    if (!removeCurrent())
        return;
    rows().fullRefresh();
    company().Tbl_Cari_Kart.fullRefresh();
}

} // namespace forms
