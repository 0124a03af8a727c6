#pragma once

#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace data {

// The signed-in user, held as values of its own: a commit, roll-back or
// re-read of the catalogue's data sets never changes or loses it.
class CurrentUser {
public:
    // Takes the user the data set stands on (the sign-in's located row).
    void take(const db::DataSet& users);
    // Re-reads the data set in place after the users were saved and takes the
    // user's full name again. A user whose row is gone keeps the name he had.
    void reread(db::DataSet& users);

    bool known() const { return id_.isValid(); }
    const QVariant& id() const { return id_; }
    const QString& fullName() const { return fullName_; }

private:
    QVariant id_;
    QString fullName_;
};

} // namespace data
