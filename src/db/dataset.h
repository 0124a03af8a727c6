#pragma once

#include "db/rowstore.h"
#include "db/statement.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {

class Transaction;

// A cursor over the rows of a select text, read as they are needed, with
// browse, edit and insert states. Posting runs the insert or update text and
// reads the row back through the refresh text; deleting runs the delete text.
// In those texts ":OLD_X" is column X as read from the database and ":X" the
// row's current value; the select text takes the parameters set on the data
// set or, for a detail, the master's current values of the same names.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(Transaction& transaction, QObject* parent = nullptr);
    ~DataSet() override;

    Transaction& transaction() const { return transaction_; }

    void setSelectSql(const QStringList& lines);
    void setRefreshSql(const QStringList& lines);
    void setInsertSql(const QStringList& lines);
    void setUpdateSql(const QStringList& lines);
    void setDeleteSql(const QStringList& lines);
    const QStringList& selectSql() const { return selectLines_; }
    const QStringList& refreshSql() const { return refreshLines_; }
    const QStringList& insertSql() const { return insertLines_; }
    const QStringList& updateSql() const { return updateLines_; }
    const QStringList& deleteSql() const { return deleteLines_; }
    void setKeyField(const QString& name) { keyField_ = name; }
    void setGenerator(const QString& name) { generator_ = name; }
    void setMaster(DataSet* master);
    // Commits the transaction after each post, and ends it with a hard commit
    // whenever the data set opens its cursor afresh: for a data set that shows
    // rows and takes small edits, which then neither hold row locks nor keep
    // the transaction alive between them.
    void setAutoCommit(bool on) { autoCommit_ = on; }
    // A select text ending in "ORDER BY" this date column alone runs without
    // it and the rows, all read at once, are ordered here as the engine would:
    // empty first, equal dates in the order of the table. The engine would walk
    // the column's index to a data page a row, again and again once the table
    // outgrows the page cache.
    void setLocalOrder(const QString& dateField);
    // Runs just before a changed row is written, after everything that is
    // checked beforehand: lets a test commit another clerk's work at that moment.
    void setBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

    // Parameters of the select text, by name or by position ("the first parameter").
    void prepare();
    QStringList parameterNames();
    void setParam(const QString& name, const QVariant& value);
    void setParam(int index, const QVariant& value);

    void open();
    // Writes the pending edits of the data set and its details first; one that
    // cannot be written stops the close with everything as it was.
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // Rows read so far (a row being inserted included).
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.size() == 0; }
    bool allFetched() const { return !cursor_; }
    // Reads up to `count` more rows from the cursor; returns how many came.
    int fetchMore(int count);
    void fetchAll();
    // Closes the cursor, the rows read so far being all the data set has: for
    // one that shows only what it read (the card's receivable), so that its
    // transaction can end.
    void stopReading() { closeCursor(cursor_); }

    int currentRow() const { return current_; }
    // Moves to a row, reading rows up to it as needed; false when there is no such row.
    bool moveTo(int row);
    void first() { moveTo(0); }
    bool next() { return moveTo(current_ + 1); }
    void last();
    // First row whose column equals the value exactly; stays put when none does.
    bool locate(const QString& column, const QVariant& value);

    const std::vector<ColumnInfo>& columns() const { return rows_.columns(); }
    int fieldIndex(const QString& name) const { return rows_.columnIndex(name); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // The current row's value (the pending edit while editing).
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;
    // Any read row's value, for views over the data set.
    QVariant valueAt(int row, int column) const;
    // Any read row's cells in one pass without QVariants; false for the row
    // being edited, whose pending values only valueAt gives.
    bool plainRow(int row, std::vector<PlainCell>& out) const;
    bool plainCell(int row, int column, PlainCell& out) const;
    // Sets a column of the current row, starting an edit when browsing.
    void setValue(const QString& name, const QVariant& value);

    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    void postIfEditing();
    void cancelIfEditing();
    // Re-reads the current row through the refresh text, in place.
    void refreshRow();
    // Writes the pending edit, re-reads the current row, reopens and moves back
    // to that row, found by its key. A reopening that fails leaves the data set
    // closed.
    void fullRefresh();
    // Brings the rows of the given keys in line with the database, in place:
    // `lines` is the select text narrowed to those keys, with the same
    // columns. A row it returns replaces the one of its key or is inserted; a
    // key it does not return loses its row. Rows are placed by `orderField`
    // ascending, empty values first, after rows of an equal value, in the
    // order the select gives them. The current row stays the same row, moved
    // to its new place when its order changed; when it went, the first row
    // becomes current. Needs every row read. Parameters of
    // `lines`, if any, take the keys in order, the last repeated past the
    // end: a text of a fixed number of places is prepared once and kept for
    // the next refresh.
    void refreshKeys(const QStringList& lines, const std::vector<QVariant>& keys, const QString& orderField);

signals:
    // Around the row signals of one refreshKeys: views may wait for the end
    // to redo what depends on every row.
    void rowsRefreshing();
    void rowsRefreshed();
    void reset();
    void rowsAppended(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    // The current row was taken away (deleted, or gone at a refresh); the
    // currentChanged that follows names the row the data set fell back on.
    void currentRowGone();
    void stateChanged(db::DataSet::State state);

private:
    friend class Database;
    friend class Transaction;
    enum class Purpose { Select, Refresh, Modify };

    void requireOpen() const;
    void requireRow() const;
    int column(const QString& name) const;
    Statement& statement(std::unique_ptr<Statement>& slot, const QStringList& lines, const char* what);
    std::vector<QVariant> bind(const Statement& s, Purpose purpose) const;
    std::optional<QVariant> ownValue(const QString& name) const;
    std::optional<std::vector<QVariant>> readBackValues();
    std::optional<RowStore::Encoded> readBack();
    QStringList checkedUpdateLines() const;
    void autoCommitWork();
    void openCursor();
    bool fetchOne() { return fetchInto(cursor_, rows_); }
    bool fetchInto(Ref<Firebird::IResultSet>& cursor, RowStore& rows);
    bool ordersLocally() const { return unorderedSelect_.has_value(); }
    // Finds whether the select text ends in the local order, once a text.
    void findLocalOrder();
    // The first row, or with the order kept here every row, ordered.
    void readFirst(Ref<Firebird::IResultSet>& cursor, RowStore& rows);
    int relocate(Ref<Firebird::IResultSet>& cursor, RowStore& rows, const RowStore::Encoded& remembered,
                 int rowBefore);
    bool ordered() const;
    void postPending();
    // Closes without writing the pending edits.
    void discard();
    void setState(State s);
    void setCurrent(int row);
    void masterMoved();
    QVariant keyValue() const;
    // Values compared as keys are: null equals null alone.
    static bool sameValue(const QVariant& a, const QVariant& b);
    void releaseStatements();

    Transaction& transaction_;
    QStringList selectLines_, refreshLines_, insertLines_, updateLines_, deleteLines_;
    QString keyField_;
    QString generator_;
    DataSet* master_ = nullptr;
    bool autoCommit_ = false;
    QString localOrder_;
    // The select text as the engine runs it when the rows are ordered here.
    std::optional<QString> unorderedSelect_;
    std::function<void()> beforeWrite_;
    std::vector<DataSet*> details_;
    QVariant masterKey_;
    QHash<QString, QVariant> params_;

    std::unique_ptr<Statement> select_, refresh_, insert_, update_, delete_, generatorStatement_, keys_;
    QString keysText_;
    Ref<Firebird::IResultSet> cursor_;
    std::vector<unsigned char> buffer_;
    RowStore rows_;
    int current_ = -1;
    State state_ = State::Inactive;
    std::vector<QVariant> edit_;
    std::vector<QVariant> old_;
    // Key of a row a refresh put where it stood instead of reading up to it:
    // the cursor's own copy is passed over when it comes.
    QVariant placedKey_;
};

} // namespace db
