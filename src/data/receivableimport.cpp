#include "data/receivableimport.h"

#include "core/cp1254.h"
#include "data/commitwork.h"
#include "data/datamodul.h"
#include "data/states.h"
#include "db/query.h"
#include "io/celltext.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace data {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("data", text);
}

// Excel's name of a column: 1 is A, 27 is AA.
// A column or row Excel would refuse stops the import.
io::Cell readCell(const io::Worksheet& sheet, int row, int column) {
    if (column < 1 || column > sheet.maxColumns())
        throw std::runtime_error(tr("Geçersiz kolon numarası: %1.").arg(column).toStdString());
    if (row < 1 || row > sheet.maxRows())
        throw std::runtime_error(tr("Satır numarası çalışma kitabının sınırı olan %1 satırı aşıyor.")
                                     .arg(sheet.maxRows())
                                     .toStdString());
    return sheet.cell(row - 1, column - 1);
}

// A mapped cell as the import reads it: its text (an error value stops the
// import here) and, for a number cell, the number itself.
struct CellValue {
    QString text;
    std::optional<double> number;
};

CellValue readValue(const io::Worksheet& sheet, int row, int column) {
    const io::Cell cell = readCell(sheet, row, column);
    return {io::cellText(cell),
            cell.type == io::Cell::Type::Number ? std::optional(cell.number) : std::nullopt};
}

// What the field is given: nothing for an empty cell, an amount's number as
// the number (the data set rounds it to the amount's decimals), else the text.
QVariant fieldValue(const db::ColumnInfo& info, const CellValue& cell) {
    if (cell.text.isEmpty())
        return {};
    if (info.kind == db::Kind::Scaled && cell.number)
        return *cell.number;
    return cell.text;
}

// A text longer than its column is refused here, where the column is known,
// rather than by the database when the row is posted.
void checkLength(const db::ColumnInfo& info, const QString& caption, const QString& text) {
    if ((info.kind == db::Kind::Text || info.kind == db::Kind::FixedText) &&
        core::encodeCp1254(text).size() > static_cast<qsizetype>(info.length))
        throw std::runtime_error(tr("Metin %1 alanının %2 karakterlik uzunluğunu aşıyor.")
                                     .arg(caption)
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

// The fields that tell a receivable apart, as kImportFields numbers them:
// KODU first, by which the company's receivables are looked up.
constexpr std::array<size_t, 4> kKeyFields{1, 4, 6, 3};
// Each key field as stored, in a form that compares: texts as they are,
// dates by their day, amounts by their units; nullopt for an empty one.
using ReceivableKey = std::array<std::optional<QString>, kKeyFields.size()>;

std::optional<QString> keyPart(const db::ColumnInfo& info, const QVariant& stored) {
    if (stored.isNull() || !stored.isValid())
        return std::nullopt;
    switch (info.kind) {
    case db::Kind::Int:
    case db::Kind::Int64:
    case db::Kind::Scaled:
        return QString::number(db::storedUnits(info, stored));
    case db::Kind::Date:
        return QString::number(stored.toDate().toJulianDay());
    default: {
        const QString text = stored.toString();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }
    }
}

// A worksheet row's key as the import would store it; nullopt when the row
// has none of the four, or a cell among them the import would refuse.
std::optional<ReceivableKey> sheetKey(const db::DataSet& kart, const io::Worksheet& sheet,
                                      const ImportMapping& mapping, int row) {
    ReceivableKey key;
    bool any = false;
    for (size_t k = 0; k < kKeyFields.size(); ++k) {
        const size_t field = kKeyFields[k];
        if (mapping.columns[field] == -1)
            continue;
        const db::ColumnInfo& info =
            kart.columns()[static_cast<size_t>(kart.fieldIndex(QLatin1String(kImportFields[field].column)))];
        try {
            const CellValue cell = readValue(sheet, row, mapping.columns[field]);
            if ((info.kind == db::Kind::Text || info.kind == db::Kind::FixedText) &&
                core::encodeCp1254(cell.text).size() > static_cast<qsizetype>(info.length))
                return std::nullopt;
            key[k] = keyPart(info, db::coerce(info, fieldValue(info, cell)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        any = any || key[k];
    }
    return any ? std::optional(key) : std::nullopt;
}

// Customer codes asked for in one statement: few enough for Firebird's IN list,
// many enough that 10,000 rows take a few dozen statements.
constexpr int kCodesPerRead = 200;

} // namespace

std::vector<int> recordedRows(TFrm_DataModule& dm, const io::Worksheet& sheet, const ImportMapping& mapping) {
    db::DataSet& kart = dm.Tbl_Cari_Kart;
    if (!kart.isOpen())
        kart.open();
    std::vector<std::pair<int, ReceivableKey>> rows;
    std::set<QString> codes;
    bool withoutCode = false;
    // Past the sheet's used area every row is empty.
    const qint64 last = std::min<qint64>(mapping.lastRow, sheet.rowCount());
    for (qint64 row = mapping.firstRow; row <= last; ++row)
        if (const auto key = sheetKey(kart, sheet, mapping, static_cast<int>(row))) {
            rows.emplace_back(static_cast<int>(row), *key);
            if ((*key)[0])
                codes.insert(*(*key)[0]);
            else
                withoutCode = true;
        }
    if (rows.empty())
        return {};

    std::set<ReceivableKey> stored;
    db::DataSet existing(kart.transaction());
    const auto read = [&] {
        existing.open();
        const std::array<QString, kKeyFields.size()> names{QStringLiteral("KODU"), QStringLiteral("EVRAK_NO"),
                                                           QStringLiteral("VADE"), QStringLiteral("TUTAR")};
        for (bool more = existing.moveTo(0); more; more = existing.next()) {
            ReceivableKey key;
            for (size_t k = 0; k < names.size(); ++k)
                key[k] = keyPart(existing.columns()[static_cast<size_t>(existing.fieldIndex(names[k]))],
                                 existing.value(names[k]));
            stored.insert(key);
        }
        existing.close();
    };
    const QString select = QStringLiteral("SELECT KODU, EVRAK_NO, VADE, TUTAR FROM BELVOR WHERE ");
    if (withoutCode) {
        existing.setSelectSql({select + QStringLiteral("KODU IS NULL OR KODU = ''")});
        read();
    }
    if (!codes.empty()) {
        // One text for every batch, so that it is prepared once: a short last batch repeats a code.
        QStringList params;
        for (int i = 0; i < kCodesPerRead; ++i)
            params << QStringLiteral(":K%1").arg(i);
        existing.setSelectSql({select + QStringLiteral("KODU IN (%1)").arg(params.join(u','))});
        auto code = codes.begin();
        while (code != codes.end()) {
            const QString first = *code;
            for (int i = 0; i < kCodesPerRead; ++i)
                existing.setParam(QStringLiteral("K%1").arg(i), code != codes.end() ? *code++ : first);
            read();
        }
    }

    std::vector<int> recorded;
    for (const auto& [row, key] : rows)
        if (stored.count(key))
            recorded.push_back(row);
    return recorded;
}

std::optional<ImportResult> importReceivables(TFrm_DataModule& dm, const io::Worksheet& sheet,
                                              const ImportMapping& mapping, const QString& user,
                                              const io::Progress& progress) {
    db::DataSet& kart = dm.Tbl_Cari_Kart;
    if (!kart.isOpen())
        kart.open();
    const qint64 total =
        mapping.lastRow >= mapping.firstRow ? qint64(mapping.lastRow) - mapping.firstRow + 1 : 0;
    const bool anyMapped =
        std::any_of(mapping.columns.begin(), mapping.columns.end(), [](int column) { return column != -1; });
    ImportSavepoint savepoint(kart.transaction());
    // Rows posted by the import are taken back; the card data set no longer shows them.
    const auto takeBack = [&] {
        kart.cancelIfEditing();
        savepoint.rollback();
        kart.close();
    };

    ImportResult result;
    for (qint64 done = 0; done < total; ++done) {
        if (progress && !progress(done, total)) {
            takeBack();
            return std::nullopt;
        }
        const int row = static_cast<int>(mapping.firstRow + done);
        if (std::binary_search(mapping.leftOut.begin(), mapping.leftOut.end(), row)) {
            ++result.leftOut;
            continue;
        }
        // Where an error is met: the mapped field being read or written, none for the row's post.
        size_t at = kImportFields.size();
        QString text;
        try {
            std::array<std::optional<CellValue>, kImportFields.size()> cells;
            bool blank = true;
            for (at = 0; at < kImportFields.size(); ++at) {
                if (mapping.columns[at] == -1)
                    continue;
                text.clear();
                cells[at] = readValue(sheet, row, mapping.columns[at]);
                text = cells[at]->text;
                blank = blank && text.trimmed().isEmpty();
            }
            at = kImportFields.size();
            if (anyMapped && blank) {
                ++result.skipped;
                continue;
            }
            kart.insert();
            for (at = 0; at < kImportFields.size(); ++at) {
                if (!cells[at])
                    continue;
                text = cells[at]->text;
                const QString field = QLatin1String(kImportFields[at].column);
                const db::ColumnInfo& info = kart.columns()[static_cast<size_t>(kart.fieldIndex(field))];
                checkLength(info, QString::fromUtf8(kImportFields[at].caption), text);
                kart.setValue(field, fieldValue(info, *cells[at]));
            }
            at = kImportFields.size();
            kart.setValue(QStringLiteral("KULLANICI"), user);
            // Open ("Aktif"), so that the list's default "Kapandı : Hayır" shows it.
            kart.setValue(QStringLiteral("DURUMU"), kActiveState);
            kart.post();
            ++result.imported;
        } catch (const std::exception& error) {
            const QString where = at == kImportFields.size()
                                      ? tr("Satır %1").arg(row)
                                      : tr("Satır %1, kolon %2 (%3), %4 alanı, hücre \"%5\"")
                                            .arg(row)
                                            .arg(mapping.columns[at])
                                            .arg(io::columnName(mapping.columns[at] - 1),
                                                 QString::fromUtf8(kImportFields[at].caption), text);
            const QString message = tr("Aktarım yapılamadı; aktarılan kayıtlar geri alındı.\n%1:\n%2")
                                        .arg(where, QString::fromUtf8(error.what()));
            takeBack();
            throw ImportError(message.toStdString());
        }
    }
    if (progress)
        progress(total, total);
    kart.postIfEditing();
    kart.stopReading();
    commitWork(kart.transaction());
    // Reopened rather than fully refreshed: finding the last imported row again
    // would read every receivable when the card's text selects them all, and
    // nothing shows the card data set until a command reopens it anyway.
    kart.close();
    kart.open();
    // A list whose query failed stays closed until the list button next succeeds.
    if (dm.Tbl_Cari_Liste.isOpen())
        dm.refreshList();
    return result;
}

} // namespace data
