/*
 * Copies the signed-in user's ID and full name out of a users data set, and takes the name again
 * after the set is read anew.
 */
#include "data/currentuser.h"

#include "db/dataset.h"

#include <stdexcept>

namespace data {

void CurrentUser::take(const db::DataSet& users) {
    if (!users.isOpen() || users.currentRow() < 0)
        throw std::logic_error("Oturum açan kullanıcı belirlenemedi.");
    id_ = users.value(QStringLiteral("ID"));
    fullName_ = users.text(QStringLiteral("ADI_SOYADI"));
}

void CurrentUser::reread(db::DataSet& users) {
    users.fullRefresh();
    // Before take there is no ID, so only the re-read happens and nothing is located.
    if (known() && users.locate(QStringLiteral("ID"), id_))
        fullName_ = users.text(QStringLiteral("ADI_SOYADI"));
}

} // namespace data
