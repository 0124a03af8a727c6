#include "data/receivableimport.h"

#include "core/cp1254.h"
#include "data/datamodul.h"
#include "db/query.h"
#include "io/celltext.h"

#include <QCoreApplication>

namespace data {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("data", text);
}

// Excel's name of a column: 1 is A, 27 is AA.
QString columnName(int column) {
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// The cell as text; a column or row Excel would refuse, or an error value, stops the import.
QString readCell(const io::Worksheet& sheet, int row, int column) {
    if (column < 1 || column > sheet.maxColumns())
        throw std::runtime_error(tr("Geçersiz kolon numarası: %1.").arg(column).toStdString());
    if (row < 1 || row > sheet.maxRows())
        throw std::runtime_error(tr("Satır numarası çalışma kitabının sınırı olan %1 satırı aşıyor.")
                                     .arg(sheet.maxRows())
                                     .toStdString());
    return io::cellText(sheet.cell(row - 1, column - 1));
}

// A text longer than its column is refused here, where the column is known,
// rather than by the database when the row is posted.
void checkLength(const db::DataSet& set, const QString& field, const QString& text) {
    const db::ColumnInfo& info = set.columns()[static_cast<size_t>(set.fieldIndex(field))];
    if ((info.kind == db::Kind::Text || info.kind == db::Kind::FixedText) &&
        core::encodeCp1254(text).size() > static_cast<qsizetype>(info.length))
        throw std::runtime_error(tr("Metin %1 alanının %2 karakterlik uzunluğunu aşıyor.")
                                     .arg(field)
                                     .arg(info.length)
                                     .toStdString());
}

// Marks where the import's rows begin in the card's transaction, so that a
// failed import takes back its own rows and nothing else.
class ImportSavepoint {
public:
    explicit ImportSavepoint(db::Transaction& transaction) : query_(transaction) {
        run(QStringLiteral("SAVEPOINT BELVOR_AKTARIM"));
    }
    void rollback() { run(QStringLiteral("ROLLBACK TO SAVEPOINT BELVOR_AKTARIM")); }

private:
    void run(const QString& sql) {
        query_.setSql({sql});
        query_.execute();
    }
    db::Query query_;
};

} // namespace

bool importReceivables(TFrm_DataModule& dm, const io::Worksheet& sheet, const ImportMapping& mapping,
                       const QString& user, const io::Progress& progress) {
    db::DataSet& kart = dm.Tbl_Cari_Kart;
    if (!kart.isOpen())
        kart.open();
    const qint64 total =
        mapping.lastRow >= mapping.firstRow ? qint64(mapping.lastRow) - mapping.firstRow + 1 : 0;
    ImportSavepoint savepoint(kart.transaction());
    // Rows posted by the import are taken back; the card data set no longer shows them.
    const auto takeBack = [&] {
        kart.cancelIfEditing();
        savepoint.rollback();
        kart.close();
    };

    for (qint64 done = 0; done < total; ++done) {
        if (progress && !progress(done, total)) {
            takeBack();
            return false;
        }
        const int row = static_cast<int>(mapping.firstRow + done);
        int column = -1;
        QString text;
        try {
            kart.insert();
            for (size_t f = 0; f < kImportFields.size(); ++f) {
                column = mapping.columns[f];
                if (column == -1)
                    continue;
                const QString field = QLatin1String(kImportFields[f]);
                text.clear();
                text = readCell(sheet, row, column);
                checkLength(kart, field, text);
                // An empty cell leaves the field empty, amounts and dates too.
                kart.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
            }
            column = -1;
            kart.setValue(QStringLiteral("KULLANICI"), user);
            kart.post();
        } catch (const std::exception& error) {
            const QString where = column == -1 ? tr("Satır %1").arg(row)
                                               : tr("Satır %1, kolon %2 (%3), hücre \"%4\"")
                                                     .arg(row)
                                                     .arg(column)
                                                     .arg(columnName(column), text);
            const QString message = tr("Aktarım yapılamadı; aktarılan kayıtlar geri alındı.\n%1:\n%2")
                                        .arg(where, QString::fromUtf8(error.what()));
            takeBack();
            throw ImportError(message.toStdString());
        }
    }
    if (progress)
        progress(total, total);
    kart.postIfEditing();
    kart.transaction().commitRetaining();
    // Reopened rather than fully refreshed: finding the last imported row again
    // would read every receivable when the card's text selects them all, and
    // nothing shows the card data set until a command reopens it anyway.
    kart.close();
    kart.open();
    // A list whose query failed stays closed until the list button next succeeds.
    if (dm.Tbl_Cari_Liste.isOpen())
        dm.Tbl_Cari_Liste.fullRefresh();
    return true;
}

} // namespace data
