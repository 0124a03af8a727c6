#pragma once

#include <QString>

namespace forms {

// The list's commands that open the receivable card, shown modally; appDir
// holds the settings folder "Ayarlar". The list is re-read when the card has
// closed (by "Kaydet" before it closed, which is not repeated), and stays on
// its receivable while that still meets the filter.

// "Müşteri Ekle": a new receivable, stamped with the signed-in user and
// today's date, posted inside the card transaction and opened in the card.
void addReceivable(const QString& appDir);

// "Düzenle" or a double click: the list's current receivable in the card.
void openReceivable(const QString& appDir);

// The same card and list re-reading for the receivable `id`, wherever it was chosen.
void editReceivable(const QString& appDir, int id);

} // namespace forms
