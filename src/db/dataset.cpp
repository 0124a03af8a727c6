/*
 * Backs a scrolling, editable row set with Firebird statements, registered with its database so
 * the database can post, close and end its work. Rows are read on demand from a select cursor into
 * a RowStore, or all at once and sorted locally when the select ends in an ORDER BY on the
 * local-order field. Edits go to a copy of the current row (edit_, with the values as read in
 * old_) and are written by the insert or update text, then read back by the refresh text. A data
 * set may follow a master: whenever the master's key value changes, each detail is reopened, and
 * its select parameters can take the master's fields. Statements are prepared lazily, once per
 * text, and dropped whenever their text or the database's work ends.
 */
#include "db/dataset.h"

#include "db/database.h"
#include "db/error.h"
#include "db/fbcolumns.h"
#include "db/sqlparams.h"
#include "db/transaction.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

QString joined(const QStringList& lines) {
    return lines.join(u'\n');
}

const QString kRowGone =
    QStringLiteral("Kayıt veri tabanında bulunamadı; başka bir kullanıcı silmiş olabilir.");

const QString kRowChanged =
    QStringLiteral("Kayıt siz okuduktan sonra başka bir kullanıcı tarafından değiştirildi. Değişiklikleriniz "
                   "kaydedilmedi; ekranda duruyor. Kaydı yeniden okumak için değişikliklerinizi iptal edin.");

} // namespace

// Null equals only null, so a null key never matches a row holding 0 or empty text; otherwise
// QVariant equality decides.
bool DataSet::sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

DataSet::DataSet(Transaction& transaction, QObject* parent) : QObject(parent), transaction_(transaction) {
    transaction_.database().dataSets_.push_back(this);
}

// Unlinks both ways first, so neither the master nor any detail is left holding a pointer to this
// object.
DataSet::~DataSet() {
    setMaster(nullptr);
    for (DataSet* d : details_)
        d->master_ = nullptr;
    auto& list = transaction_.database().dataSets_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A cursor whose transaction already ended cannot be closed twice.
    try {
        discard();
    } catch (const Error&) {
        cursor_.reset();
    }
    releaseStatements();
}

void DataSet::releaseStatements() {
    select_.reset();
    refresh_.reset();
    insert_.reset();
    update_.reset();
    delete_.reset();
    generatorStatement_.reset();
    keys_.reset();
}

void DataSet::setSelectSql(const QStringList& lines) {
    if (isOpen())
        close();
    // The same text again keeps what was prepared for it.
    if (lines == selectLines_)
        return;
    selectLines_ = lines;
    select_.reset();
    findLocalOrder();
    // The update's check names the columns the new text reads.
    update_.reset();
}

void DataSet::setLocalOrder(const QString& dateField) {
    localOrder_ = dateField;
    findLocalOrder();
}

void DataSet::setRefreshSql(const QStringList& lines) {
    refreshLines_ = lines;
    refresh_.reset();
}

void DataSet::setInsertSql(const QStringList& lines) {
    insertLines_ = lines;
    insert_.reset();
}

void DataSet::setUpdateSql(const QStringList& lines) {
    updateLines_ = lines;
    update_.reset();
}

void DataSet::setDeleteSql(const QStringList& lines) {
    deleteLines_ = lines;
    delete_.reset();
}

void DataSet::setMaster(DataSet* master) {
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
}

// Prepares the statement on first use and keeps it in the slot until the slot is reset; an empty
// text is refused with the kind of statement in the message.
Statement& DataSet::statement(std::unique_ptr<Statement>& slot, const QStringList& lines, const char* what) {
    if (!slot) {
        if (lines.isEmpty())
            throw Error(QStringLiteral("Veri kümesinin %1 metni yok.").arg(QString::fromLatin1(what)));
        slot = std::make_unique<Statement>(transaction_, joined(lines));
    }
    return *slot;
}

void DataSet::prepare() {
    // With a local order the server gets the select without its final ORDER BY, and readFirst
    // sorts the rows instead.
    statement(select_, ordersLocally() ? QStringList{*unorderedSelect_} : selectLines_, "select");
}

// For example, with localOrder_ "DUE" and a select ending "ORDER BY due", unorderedSelect_ becomes
// the text before " ORDER BY". A select ending "ORDER BY DUE DESC" or ordering by other columns
// does not match, so the server keeps the ordering.
void DataSet::findLocalOrder() {
    unorderedSelect_.reset();
    if (localOrder_.isEmpty())
        return;
    const QRegularExpression trailingOrder(
        QStringLiteral("\\s+ORDER\\s+BY\\s+%1\\s*$").arg(QRegularExpression::escape(localOrder_)),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = joined(selectLines_);
    const QRegularExpressionMatch match = trailingOrder.match(text);
    if (match.hasMatch())
        unorderedSelect_ = text.left(match.capturedStart());
}

// The local-order path must see every row before sorting, so it drains and closes the cursor here;
// the plain path reads only the first row, and later rows come on demand.
void DataSet::readFirst(Ref<Firebird::IResultSet>& cursor, RowStore& rows) {
    if (!ordersLocally()) {
        fetchInto(cursor, rows);
        return;
    }
    const int order = rows.columnIndex(localOrder_);
    if (order < 0)
        throw Error(QStringLiteral("'%1' alanı bulunamadı.").arg(localOrder_));
    // Each row is encoded with the select's blob context and handed to the store together with the
    // date column's index, ready for orderByDate.
    while (fetchNext(cursor.get(), buffer_.data()))
        rows.appendForDateOrder(rows.encodeMessage(buffer_.data(), select_->blobContext()), order);
    closeCursor(cursor);
    rows.orderByDate();
}

QStringList DataSet::parameterNames() {
    prepare();
    return select_->parameterNames();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    params_.insert(name.toUpper(), value);
}

// The index is zero-based over the prepared statement's parameter names; the message counts from
// one.
void DataSet::setParam(int index, const QVariant& value) {
    const QStringList names = parameterNames();
    if (index < 0 || index >= names.size())
        throw Error(QStringLiteral("Sorguda %1. parametre yok.").arg(index + 1));
    setParam(names[index], value);
}

// Any pending auto-commit runs before the cursor opens, so the new cursor starts in the
// transaction that follows it.
void DataSet::open() {
    if (isOpen())
        return;
    prepare();
    autoCommitWork();
    openCursor();
    setState(State::Browse);
    readFirst(cursor_, rows_);
    current_ = rows_.size() > 0 ? 0 : -1;
    // The master's key is remembered so masterMoved can tell a real change from a move to a row
    // with the same key.
    masterKey_ = master_ ? master_->keyValue() : QVariant();
    emit reset();
    emit currentChanged(current_);
    for (DataSet* d : details_)
        d->masterMoved();
}

void DataSet::openCursor() {
    const std::vector<QVariant> values = bind(*select_, Purpose::Select);
    cursor_ = select_->open(values);
    buffer_.assign(select_->outputLength(), 0);
    rows_.reset(select_->outputColumns());
    placedKey_ = QVariant();
}

void DataSet::postPending() {
    postIfEditing();
    for (DataSet* d : details_)
        d->postPending();
}

void DataSet::close() {
    if (!isOpen())
        return;
    postPending();
    discard();
    transaction_.endIfIdle();
}

// Details go first. The cursor is moved out before the signals, so handlers already see an
// inactive set; it is closed last, and if that throws, the state stays cleared.
void DataSet::discard() {
    if (!isOpen())
        return;
    for (DataSet* d : details_)
        d->discard();
    Ref<Firebird::IResultSet> cursor = std::move(cursor_);
    rows_.clear();
    edit_.clear();
    old_.clear();
    placedKey_ = QVariant();
    current_ = -1;
    state_ = State::Inactive;
    emit reset();
    emit stateChanged(state_);
    closeCursor(cursor);
}

// Returns whether a row was added. A fetched row whose key equals placedKey_ is dropped and
// placedKey_ cleared, so that key is skipped once and the next row is read instead.
bool DataSet::fetchInto(Ref<Firebird::IResultSet>& cursor, RowStore& rows) {
    for (;;) {
        if (!cursor)
            return false;
        if (!fetchNext(cursor.get(), buffer_.data())) {
            closeCursor(cursor);
            return false;
        }
        const auto blobs = rows.columns().empty() ? BlobContext{} : select_->blobContext();
        rows.append(rows.encodeMessage(buffer_.data(), blobs));
        if (placedKey_.isNull())
            return true;
        const size_t last = rows.size() - 1;
        if (!sameValue(rows.value(last, rows.columnIndex(keyField_)), placedKey_))
            return true;
        rows.erase(last);
        placedKey_ = QVariant();
    }
}

// Returns how many rows arrived, fewer than asked when the cursor runs out, and signals them as
// one range.
int DataSet::fetchMore(int count) {
    const int before = recordCount();
    for (int i = 0; i < count && fetchOne(); ++i) {
    }
    const int got = recordCount() - before;
    if (got > 0)
        emit rowsAppended(before, recordCount() - 1);
    return got;
}

// Ends only once fetching has left cursor_ empty.
void DataSet::fetchAll() {
    while (cursor_)
        fetchMore(4096);
}

// Loads just enough rows: with 10 loaded, moving to row 14 asks for 5 more. A pending edit is
// posted before leaving the row; if posting throws, the position stays where it was.
bool DataSet::moveTo(int row) {
    requireOpen();
    if (row < 0)
        return false;
    if (row >= recordCount())
        fetchMore(row - recordCount() + 1);
    if (row >= recordCount())
        return false;
    if (row != current_) {
        postIfEditing();
        setCurrent(row);
    }
    return true;
}

void DataSet::last() {
    requireOpen();
    fetchAll();
    if (!isEmpty())
        moveTo(recordCount() - 1);
}

// Scans loaded rows first and then loads 256 at a time. The value is not coerced, so it must
// compare equal as a QVariant to what the column holds.
bool DataSet::locate(const QString& name, const QVariant& value) {
    requireOpen();
    const int col = column(name);
    for (int row = 0;; ++row) {
        if (row >= recordCount() && fetchMore(256) == 0)
            return false;
        if (sameValue(rows_.value(static_cast<size_t>(row), col), value)) {
            moveTo(row);
            return true;
        }
    }
}

void DataSet::setCurrent(int row) {
    current_ = row;
    emit currentChanged(row);
    for (DataSet* d : details_)
        d->masterMoved();
}

// A detail reopens only when the master's key really changed; open reads the new key and rebinds
// the master's fields.
void DataSet::masterMoved() {
    if (!isOpen())
        return;
    const QVariant key = master_->keyValue();
    if (sameValue(key, masterKey_))
        return;
    discard();
    open();
}

void DataSet::requireOpen() const {
    if (!isOpen())
        throw Error(QStringLiteral("Veri kümesi açık değil."));
}

void DataSet::requireRow() const {
    requireOpen();
    if (current_ < 0)
        throw Error(QStringLiteral("Veri kümesinde kayıt yok."));
}

int DataSet::column(const QString& name) const {
    const int index = rows_.columnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("'%1' alanı bulunamadı.").arg(name));
    return index;
}

// Returns null while closed or with no current row, but an unknown field still throws when a row
// is there.
QVariant DataSet::value(const QString& name) const {
    if (!isOpen() || current_ < 0)
        return {};
    const int col = column(name);
    if (isEditing())
        return edit_[static_cast<size_t>(col)];
    return rows_.value(static_cast<size_t>(current_), col);
}

QString DataSet::text(const QString& name) const {
    return value(name).toString();
}

QVariant DataSet::valueAt(int row, int col) const {
    if (row == current_ && isEditing())
        return edit_[static_cast<size_t>(col)];
    return rows_.value(static_cast<size_t>(row), col);
}

// Refuses the row being edited so the caller falls back to valueAt, which sees edit_.
bool DataSet::plainRow(int row, std::vector<PlainCell>& out) const {
    if (row == current_ && isEditing())
        return false;
    rows_.plainRow(static_cast<size_t>(row), out);
    return true;
}

bool DataSet::plainCell(int row, int column, PlainCell& out) const {
    if (row == current_ && isEditing())
        return false;
    rows_.plainCell(static_cast<size_t>(row), column, out);
    return true;
}

// The value is coerced before editing begins, so a value that cannot be read leaves the row
// untouched. Changing the key field refreshes the details at once.
void DataSet::setValue(const QString& name, const QVariant& value) {
    requireRow();
    const int col = column(name);
    const QVariant coerced = coerce(rows_.columns()[static_cast<size_t>(col)], value);
    if (!isEditing())
        edit();
    edit_[static_cast<size_t>(col)] = coerced;
    emit rowChanged(current_);
    if (!details_.empty() && !keyField_.isEmpty() && name.compare(keyField_, Qt::CaseInsensitive) == 0)
        for (DataSet* d : details_)
            d->masterMoved();
}

void DataSet::edit() {
    requireRow();
    if (isEditing())
        return;
    edit_ = rows_.values(static_cast<size_t>(current_));
    old_ = edit_;
    setState(State::Edit);
}

// A pending edit is posted first. The generator value is taken before the blank row is placed, so
// a failing generator leaves the rows unchanged.
void DataSet::insert() {
    requireOpen();
    postIfEditing();
    QVariant id;
    if (!generator_.isEmpty()) {
        Statement& s = statement(generatorStatement_,
                                 {QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator_)},
                                 "generator");
        auto cursor = s.open({});
        std::vector<unsigned char> out(s.outputLength());
        fetchNext(cursor.get(), out.data());
        RowStore one;
        one.reset(s.outputColumns());
        one.append(one.encodeMessage(out.data(), {}));
        closeCursor(cursor);
        id = one.value(0, 0);
    }
    edit_.assign(rows_.columns().size(), QVariant());
    old_.assign(rows_.columns().size(), QVariant());
    // New rows stand after the current one, so rows added one after another keep their order.
    const int at = current_ + 1;
    rows_.insert(static_cast<size_t>(at), rows_.encodeValues(edit_));
    current_ = at;
    setState(State::Insert);
    emit rowInserted(at);
    if (id.isValid())
        edit_[static_cast<size_t>(column(keyField_))] =
            coerce(rows_.columns()[static_cast<size_t>(column(keyField_))], id);
    setCurrent(at);
}

// nullopt, not null, for a name that is not a column, so bind can fall back to the parameters.
std::optional<QVariant> DataSet::ownValue(const QString& name) const {
    const int col = rows_.columnIndex(name);
    if (col < 0)
        return std::nullopt;
    return isEditing() ? edit_[static_cast<size_t>(col)] : rows_.value(static_cast<size_t>(current_), col);
}

// For the select: explicit parameters, then an open master's field, else null. For writes and
// refresh: OLD_ names take the value as read (the stored row when nothing is being edited), then
// refresh alone may take the master's fields, then the row's own columns, then the parameters.
std::vector<QVariant> DataSet::bind(const Statement& s, Purpose purpose) const {
    std::vector<QVariant> values;
    for (const QString& name : s.parameterNames()) {
        if (purpose == Purpose::Select) {
            if (params_.contains(name))
                values.push_back(params_.value(name));
            else if (master_ && master_->isOpen() && master_->hasField(name))
                values.push_back(master_->value(name));
            else
                values.emplace_back();
            continue;
        }
        if (name.startsWith(QLatin1String("OLD_"))) {
            const int col = rows_.columnIndex(name.mid(4));
            if (col >= 0) {
                values.push_back(old_.empty() ? rows_.value(static_cast<size_t>(current_), col)
                                              : old_[static_cast<size_t>(col)]);
                continue;
            }
        }
        if (purpose == Purpose::Refresh && master_ && master_->isOpen() && master_->hasField(name)) {
            values.push_back(master_->value(name));
            continue;
        }
        if (auto own = ownValue(name)) {
            values.push_back(*own);
            continue;
        }
        values.push_back(params_.value(name));
    }
    return values;
}

// nullopt both without a refresh text and when it finds no row; columns the refresh does not
// return stay null.
std::optional<std::vector<QVariant>> DataSet::readBackValues() {
    if (refreshLines_.isEmpty())
        return std::nullopt;
    Statement& s = statement(refresh_, refreshLines_, "refresh");
    auto cursor = s.open(bind(s, Purpose::Refresh));
    std::vector<unsigned char> out(s.outputLength());
    const bool found = fetchNext(cursor.get(), out.data());
    std::optional<std::vector<QVariant>> values;
    if (found) {
        RowStore one;
        one.reset(s.outputColumns());
        one.append(one.encodeMessage(out.data(), s.blobContext()));
        // The refresh text may list its columns in another order than the select.
        values.emplace(rows_.columns().size());
        for (size_t i = 0; i < rows_.columns().size(); ++i) {
            const int from = one.columnIndex(rows_.columns()[i].name);
            if (from >= 0)
                (*values)[i] = one.value(0, from);
        }
    }
    closeCursor(cursor);
    return values;
}

std::optional<RowStore::Encoded> DataSet::readBack() {
    const auto values = readBackValues();
    if (!values)
        return std::nullopt;
    return rows_.encodeValues(*values);
}

// The update text writes whole rows, so a copy read before another user's
// committed change would wipe it out: the columns it writes must still hold
// what this copy read. The check is part of the update's own WHERE, so no
// commit can come between the check and the write. Other columns (joined
// ones) may change freely; large objects are not compared.
QStringList DataSet::checkedUpdateLines() const {
    // For example, "UPDATE T SET A = :A, B = :B WHERE ID = :OLD_ID" becomes "... WHERE (ID =
    // :OLD_ID) AND A IS NOT DISTINCT FROM :OLD_A AND B IS NOT DISTINCT FROM :OLD_B". Parameters
    // already named OLD_ and names that are not select columns add no check; a name used twice
    // adds one.
    QStringList checks;
    for (const QString& name : parseNamedParameters(joined(updateLines_)).names) {
        const int col = name.startsWith(QLatin1String("OLD_")) ? -1 : rows_.columnIndex(name);
        const QString check = QStringLiteral("%1 IS NOT DISTINCT FROM :OLD_%1").arg(name);
        if (col >= 0 && !rows_.columns()[static_cast<size_t>(col)].isLargeObject() && !checks.contains(check))
            checks.append(check);
    }
    if (checks.isEmpty())
        return updateLines_;
    const QString text = joined(updateLines_);
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The last WHERE is taken, since earlier ones may belong to a subquery in the SET list.
    QRegularExpressionMatch last;
    for (auto it = where.globalMatch(text); it.hasNext();)
        last = it.next();
    if (!last.hasMatch())
        return updateLines_ + QStringList{QStringLiteral("WHERE"), checks.join(QLatin1String(" AND "))};
    const qsizetype end = last.capturedEnd();
    // The parentheses keep an OR in the original condition from escaping the added checks.
    return (text.left(end) + QStringLiteral("\n(") + text.mid(end) + QStringLiteral("\n) AND ") +
            checks.join(QLatin1String(" AND ")))
        .split(u'\n');
}

void DataSet::post() {
    requireRow();
    if (!isEditing())
        return;
    const bool inserting = state_ == State::Insert;
    Statement& s = inserting ? statement(insert_, insertLines_, "insert")
                             : statement(update_, checkedUpdateLines(), "update");
    // The hook runs after the statement is prepared and before anything is written.
    if (beforeWrite_)
        beforeWrite_();
    // No row written means that, for an update, either the checks failed or the key is gone; the
    // refresh text, bound with the values as read, tells which.
    if (s.execute(bind(s, Purpose::Modify)) == 0) {
        if (inserting)
            throw Error(QStringLiteral("Kayıt veri tabanına eklenemedi."));
        // Still found (by the refresh text) means changed since it was read.
        if (readBackValues())
            throw Error(kRowChanged);
        throw Error(kRowGone + QStringLiteral(" Değişiklikler kaydedilmedi."));
    }
    // The row is now in the database as edited; the refresh text finds it by its key as written.
    old_ = edit_;
    const auto fresh = readBack();
    // Without a refresh text the row is stored as edited, so values filled in by the database are
    // not seen until it is read again.
    rows_.replace(static_cast<size_t>(current_), fresh ? *fresh : rows_.encodeValues(edit_));
    edit_.clear();
    old_.clear();
    setState(State::Browse);
    emit rowChanged(current_);
    for (DataSet* d : details_)
        d->masterMoved();
    // The commit comes last, once the row and the details show what was written.
    autoCommitWork();
}

void DataSet::autoCommitWork() {
    if (autoCommit_)
        transaction_.commitKeepingRows();
}

void DataSet::cancel() {
    if (!isEditing())
        return;
    const bool inserting = state_ == State::Insert;
    edit_.clear();
    old_.clear();
    setState(State::Browse);
    // For example, a row inserted at 3 among 5 rows leaves 4, and the current row becomes min(3,
    // 3) = 3; removing the only row gives -1.
    if (inserting) {
        const int gone = current_;
        rows_.erase(static_cast<size_t>(gone));
        emit rowRemoved(gone);
        setCurrent(std::min(gone, recordCount() - 1));
    } else {
        emit rowChanged(current_);
        // Details are told because the edit may have changed the key they follow.
        for (DataSet* d : details_)
            d->masterMoved();
    }
}

void DataSet::postIfEditing() {
    if (isEditing())
        post();
}

void DataSet::cancelIfEditing() {
    if (isEditing())
        cancel();
}

// An unwritten insert is only cancelled. Pending edits are dropped unwritten, so OLD_ parameters
// bind the stored row.
void DataSet::remove() {
    requireRow();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit) {
        edit_.clear();
        old_.clear();
        setState(State::Browse);
    }
    Statement& s = statement(delete_, deleteLines_, "delete");
    if (s.execute(bind(s, Purpose::Modify)) == 0)
        throw Error(kRowGone + QStringLiteral(" Kayıt silinemedi."));
    const int gone = current_;
    rows_.erase(static_cast<size_t>(gone));
    emit rowRemoved(gone);
    // When the last loaded row goes, one more is fetched so the current index can stay where it
    // was.
    if (gone >= recordCount())
        fetchMore(1);
    emit currentRowGone();
    setCurrent(std::min(gone, recordCount() - 1));
}

// Pending edits are dropped first; without a refresh text, or when no row is found, the row keeps
// what it showed.
void DataSet::refreshRow() {
    requireRow();
    cancelIfEditing();
    if (const auto fresh = readBack()) {
        rows_.replace(static_cast<size_t>(current_), *fresh);
        emit rowChanged(current_);
    }
}

// Whitespace is collapsed so "ORDER\n  BY" counts, though an ORDER BY inside a subquery counts
// too.
bool DataSet::ordered() const {
    return joined(selectLines_).simplified().contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
}

QVariant DataSet::keyValue() const {
    if (current_ < 0 || keyField_.isEmpty() || !hasField(keyField_))
        return {};
    return value(keyField_);
}

// Signals only on a real change, so repeated calls to the same state stay silent.
void DataSet::setState(State s) {
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

} // namespace db
