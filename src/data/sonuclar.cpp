#include "data/sonuclar.h"

namespace data {

const QStringList& gorusmeSonuclari() {
    // "TEBLİĞ EİLDİ" is stored as the company's data has always held it.
    static const QStringList list = {QStringLiteral("ARANACAK"),      QStringLiteral("KONTROL"),
                                     QStringLiteral("ÖDEME SÖZÜ"),    QStringLiteral("ARAŞTIRMA"),
                                     QStringLiteral("İTİRAZ EDİLDİ"), QStringLiteral("İPTAL EDİLDİ"),
                                     QStringLiteral("İADE EDİLDİ"),   QStringLiteral("TEBLİĞ EİLDİ"),
                                     QStringLiteral("YASAL TAKİP"),   QStringLiteral("DOSYA KAPANDI")};
    return list;
}

} // namespace data
