/*
 * Builds a fresh database for each test and opens data sets on it. SetUp creates the file in the
 * test's temporary directory, connects the shared Database and runs the schema statements. After
 * that, table() and scalar() work on that connection in a transaction the test passes in. table()
 * gives every data set over T the same select, refresh, insert, update and delete texts, keyed on
 * ID and fed by GEN_T_ID.
 */
#include "fixture.h"

namespace {
const char* const kUser = "SYSDBA";
const char* const kPassword = "zoprifant";
} // namespace

void DbTest::SetUp() {
    // Stops the test before any file is touched if the temporary directory could not be made,
    // since path() points inside it.
    ASSERT_TRUE(dir.isValid());
    db::Database::create(path(), kUser, kPassword, false);
    database.setDatabaseName(path());
    database.setCredentials(kUser, kPassword);
    // The schema statements below need a live attachment, so connect must follow setting the name
    // and credentials.
    database.connect();
    // The trigger fills UPPER_NAME on every insert and update. D has T_ID but no foreign key, so
    // tests can add detail rows for any master ID.
    for (const char* sql : {
             "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), CODE CHAR(5),"
             " AMOUNT NUMERIC(15,2), DUE DATE, STAMP TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, UPPER_NAME "
             "VARCHAR(20))",
             "CREATE TRIGGER T_UPPER FOR T BEFORE INSERT OR UPDATE AS BEGIN NEW.UPPER_NAME = "
             "UPPER(NEW.NAME); END",
             "CREATE SEQUENCE GEN_T_ID",
             "CREATE TABLE D (ID INTEGER NOT NULL PRIMARY KEY, T_ID INTEGER, TXT VARCHAR(20))",
         })
        database.executeImmediate(QString::fromLatin1(sql));
}

std::unique_ptr<db::DataSet> DbTest::table(db::Transaction& tra, const QString& where) {
    auto ds = std::make_unique<db::DataSet>(tra);
    // The select is given in three parts so a test's where clause sits between the table and ORDER
    // BY. With an empty where, every row comes back ordered by ID.
    ds->setSelectSql({QStringLiteral("select * from T"), where, QStringLiteral("order by ID")});
    ds->setRefreshSql({QStringLiteral("select * from T"), QStringLiteral("where ID = :OLD_ID")});
    // UPPER_NAME is left out of insert and update because the trigger computes it.
    ds->setInsertSql({QStringLiteral("INSERT INTO T (ID, NAME, CODE, AMOUNT, DUE, STAMP, MEMO)"),
                      QStringLiteral("VALUES (:ID, :NAME, :CODE, :AMOUNT, :DUE, :STAMP, :MEMO)")});
    ds->setUpdateSql({QStringLiteral("UPDATE T SET ID = :ID, NAME = :NAME, CODE = :CODE, AMOUNT = :AMOUNT,"),
                      QStringLiteral("DUE = :DUE, STAMP = :STAMP, MEMO = :MEMO WHERE ID = :OLD_ID")});
    ds->setDeleteSql({QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID")});
    ds->setKeyField(QStringLiteral("ID"));
    ds->setGenerator(QStringLiteral("GEN_T_ID"));
    return ds;
}

QVariant DbTest::scalar(db::Transaction& tra, const QString& sql) {
    db::DataSet ds(tra);
    ds.setSelectSql({sql});
    ds.open();
    // A query with no rows gives a null QVariant instead of reading a row that is not there.
    return ds.isEmpty() ? QVariant() : ds.valueAt(0, 0);
}

void addRow(db::DataSet& ds, const QString& name) {
    ds.insert();
    ds.setValue(QStringLiteral("NAME"), name);
    ds.post();
}
