/*
 * Holds the fixed list of conversation results; a function-local static builds it on the first
 * call, and every later caller shares that one list.
 */
#include "data/sonuclar.h"

namespace data {

const QStringList& gorusmeSonuclari() {
    static const QStringList list = {QStringLiteral("ARANACAK"),      QStringLiteral("KONTROL"),
                                     QStringLiteral("ÖDEME SÖZÜ"),    QStringLiteral("ARAŞTIRMA"),
                                     QStringLiteral("İTİRAZ EDİLDİ"), QStringLiteral("İPTAL EDİLDİ"),
                                     QStringLiteral("İADE EDİLDİ"),   QStringLiteral("TEBLİĞ EDİLDİ"),
                                     QStringLiteral("YASAL TAKİP"),   QStringLiteral("DOSYA KAPANDI")};
    return list;
}

} // namespace data
