/*
 * Checks how user passwords are stored and checked. addUser writes an argon2id hash. checkPassword
 * is given the sign-in data set, already positioned on one user by signInAs, and a typed text, and
 * is checked against both hashed and plain stored values. replacePlainPassword turns a plain
 * stored value into a committed hash. The limits written into hashes and the refusal of an empty
 * password are tested last.
 */
#include "fixture.h"

#include "core/passwordhash.h"

namespace {

class PasswordTest : public CompanyTest {
protected:
    // Positions the sign-in data set on a user, as the sign-in does.
    db::DataSet& signInAs(const QString& userName) {
        // Closing and reopening rereads the table, so rows the tests insert with plain SQL are
        // found. EXPECT is used rather than ASSERT because gtest's fatal assertions need a void
        // function, so a missing user fails the test without stopping the helper.
        db::DataSet& users = firma.Tbl_Kullanicilar;
        users.close();
        users.open();
        EXPECT_TRUE(users.locate(QStringLiteral("KULLANICI_ADI"), userName));
        return users;
    }
};

// One typed text and whether checkPassword must accept it against the located user.
struct Attempt {
    const char16_t* typed;
    bool accepted;
};

TEST_F(PasswordTest, ANewUserGetsAHashedPassword) {
    folder->addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("Gizli Şifre1"));
    db::DataSet& users = signInAs(QStringLiteral("ali"));
    const QString stored = users.text(QStringLiteral("SIFRE"));
    // The stored text must be an argon2id string and must not hold the typed password.
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("Gizli")));
    EXPECT_EQ(users.text(QStringLiteral("ADI_SOYADI")), QStringLiteral("Ali Veli"));
    EXPECT_EQ(users.text(QStringLiteral("YONETICI")), QStringLiteral("False"));
    // A new user gets no rights: each of the four right columns stays null.
    for (const char* right : {"EKLE", "SIL", "DEGISTIR", "INCELE"})
        EXPECT_TRUE(users.value(QLatin1String(right)).isNull()) << right;

    // Only the exact text passes. Changing case, writing S for Ş, adding a trailing blank or
    // typing nothing all fail.
    const Attempt attempts[] = {
        {u"Gizli Şifre1", true},  {u"gizli şifre1", false},  {u"GIZLI ŞIFRE1", false},
        {u"Gizli Sifre1", false}, {u"Gizli Şifre1 ", false}, {u"", false},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(QString::fromUtf16(a.typed).toStdString());
        EXPECT_EQ(data::TFrm_DataModule_Firma::checkPassword(users, QString::fromUtf16(a.typed)), a.accepted);
    }
}

TEST_F(PasswordTest, APlainStoredPasswordIsComparedExactly) {
    // Inserted with SQL, so SIFRE holds the password as plain text rather than a hash.
    execute(firma.IBDatabase,
            QStringLiteral(
                "INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI, ADI_SOYADI)"
                " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'eski', 'İlkParola', 'True', 'Eski Kullanıcı')"));
    db::DataSet& users = signInAs(QStringLiteral("eski"));
    const Attempt attempts[] = {
        {u"İlkParola", true}, {u"ilkparola", false},  {u"İLKPAROLA", false},  {u"IlkParola", false},
        {u"İlkParol", false}, {u"İlkParola ", false}, {u" İlkParola", false},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(QString::fromUtf16(a.typed).toStdString());
        EXPECT_EQ(data::TFrm_DataModule_Firma::checkPassword(users, QString::fromUtf16(a.typed)), a.accepted);
    }
}

TEST_F(PasswordTest, APlainPasswordThatBeginsLikeAHashIsStillPlain) {
    // Each text starts like an argon2id string but is not a complete hash, so it must still be
    // compared as plain text.
    const char16_t* stored[] = {
        u"$argon2id$",
        u"$argon2id$v=19$m=65536,t=2,p=1$",
        u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$",
        u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaA$",
    };
    for (const char16_t* text : stored) {
        const QString plain = QString::fromUtf16(text);
        SCOPED_TRACE(plain.toStdString());
        // Emptying the table first leaves 'eski' as the only user, so each locate finds the row
        // just inserted.
        execute(firma.IBDatabase, QStringLiteral("DELETE FROM KULLANICI"));
        // The password is bound as a parameter, so its $ signs reach SIFRE unchanged.
        execute(firma.IBDatabase,
                QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, ADI_SOYADI)"
                               " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'eski', ?, 'Eski')"),
                {plain});
        db::DataSet& users = signInAs(QStringLiteral("eski"));
        EXPECT_TRUE(data::TFrm_DataModule_Firma::checkPassword(users, plain));
        // One added character must fail, which shows that the whole text is compared and not a
        // prefix.
        EXPECT_FALSE(data::TFrm_DataModule_Firma::checkPassword(users, plain + u'x'));
    }
}

TEST_F(PasswordTest, APlainPasswordIsReplacedByItsHashAndCommitted) {
    // A plain value that itself starts like a hash, so the replacement must still treat it as
    // plain.
    const QString plain = QStringLiteral("$argon2id$İlk");
    execute(firma.IBDatabase,
            QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, ADI_SOYADI)"
                           " VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), 'eski', ?, 'Eski')"),
            {plain});
    db::DataSet& users = signInAs(QStringLiteral("eski"));
    firma.replacePlainPassword(plain);
    // Browse state means the edit was posted rather than left open.
    EXPECT_EQ(users.state(), db::DataSet::State::Browse);

    // Read back with its own query rather than from the data set.
    const QString stored =
        readScalar(firma.IBDatabase,
                   QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'eski'"))
            .toString();
    EXPECT_TRUE(core::isPasswordHash(stored)) << "committed: " << stored.toStdString();
    EXPECT_TRUE(core::verifyPassword(stored, plain));
    EXPECT_FALSE(core::verifyPassword(stored, stored)) << "the hash itself is no password";

    // A hash stays as it is.
    signInAs(QStringLiteral("eski"));
    // Once SIFRE holds a hash, calling again leaves the stored value equal to the one read above.
    firma.replacePlainPassword(plain);
    EXPECT_EQ(readScalar(firma.IBDatabase,
                         QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'eski'")),
              stored);
}

TEST(PasswordHash, AHashKeepsTheLimitsItWasMadeWith) {
    // Made before the limits were lowered to OWASP's (64 MiB then); "Eski Şifre".
    const QString older = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$HVR/vxitFjcbSbFW1HWMIw$rNyeZrwv0NXnZz51AB4G8trrGLC7XcKHWg6NxTIanEU");
    EXPECT_TRUE(core::isPasswordHash(older));
    EXPECT_TRUE(core::verifyPassword(older, QStringLiteral("Eski Şifre")));
    EXPECT_FALSE(core::verifyPassword(older, QStringLiteral("Eski Sifre")));

    const QString made = core::hashPassword(QStringLiteral("Eski Şifre"));
    // New hashes carry m=19456 while the older string carries m=65536. Since the older one still
    // verifies, verification follows the limits written in each string.
    EXPECT_TRUE(made.startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$"))) << made.toStdString();
    EXPECT_TRUE(core::verifyPassword(made, QStringLiteral("Eski Şifre")));
}

TEST_F(PasswordTest, AnEmptyPasswordAddsNoUser) {
    // An empty password throws before any row is written, so the table stays empty.
    EXPECT_THROW(folder->addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QString()),
                 std::runtime_error);
    EXPECT_EQ(readScalar(firma.IBDatabase, QStringLiteral("SELECT COUNT(*) FROM KULLANICI")).toInt(), 0);
}

} // namespace
