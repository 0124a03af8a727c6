/*
 * Tests the message box layer. It covers scripted boxes that record each request and answer in
 * order, nested scripts, and errors thrown from event handlers or guarded code, which become
 * critical boxes with the application title. It also checks that the real box shows Turkish button
 * texts and plain text.
 */
#include "platform/componenttexts.h"
#include "platform/errors.h"
#include "platform/messagebox.h"

#include "core/cp1254.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The caption that plain messages and error boxes get.
const QString kTitle = QStringLiteral("NOLT Belvor Takip 2.0.0");

// An object whose every event handler fails, as a command that meets a database error.
class FailingObject : public QObject {
public:
    explicit FailingObject(std::function<void()> fail) : fail_(std::move(fail)) {}
    // Throws for every event it receives; the return of true is reached only if fail_ does not
    // throw.
    bool event(QEvent*) override {
        fail_();
        return true;
    }

private:
    std::function<void()> fail_;
};

TEST(MessageBoxScript, RecordsEveryBoxAndAnswersInOrder) {
    platform::MessageBoxScript script;
    script.setNextAnswer(QMessageBox::No);
    script.setNextAnswer(QMessageBox::Yes);
    const platform::MessageBoxRequest question{QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                                               QStringLiteral("Uyarı"), QMessageBox::Information,
                                               QMessageBox::Yes | QMessageBox::No};
    // Answers are used in the order they were set: No first, then Yes.
    EXPECT_EQ(platform::messageBox(nullptr, question), QMessageBox::No);
    EXPECT_EQ(platform::messageBox(nullptr, question), QMessageBox::Yes);
    // With the script used up a box with one button gets it, a question gets no answer.
    EXPECT_EQ(platform::messageBox(nullptr, {QStringLiteral("Bilgi"), QStringLiteral("Bilgi"),
                                             QMessageBox::Information, QMessageBox::Ok}),
              QMessageBox::Ok);
    EXPECT_EQ(platform::messageBox(nullptr, question), QMessageBox::NoButton);
    // All four boxes are recorded, the answered and the unanswered alike.
    ASSERT_EQ(script.asked().size(), 4u);
    EXPECT_EQ(script.asked()[0], question);
    EXPECT_EQ(script.asked()[3], question);
}

TEST(MessageBoxScript, InnerScriptHandsBackToOuter) {
    platform::MessageBoxScript outer;
    {
        // While inner exists it takes every box; once it is destroyed, outer records again.
        platform::MessageBoxScript inner;
        platform::showMessage(nullptr, QStringLiteral("Kullanıcı ekleyiniz"));
        EXPECT_EQ(inner.asked().size(), 1u);
    }
    platform::showMessage(nullptr, QStringLiteral("Kullanıcı ekleyiniz"));
    ASSERT_EQ(outer.asked().size(), 1u);
    // The plain message carries the application title and no icon.
    EXPECT_EQ(outer.asked()[0], (platform::MessageBoxRequest{QStringLiteral("Kullanıcı ekleyiniz"), kTitle,
                                                             QMessageBox::NoIcon, QMessageBox::Ok}));
}

TEST(ErrorDisplay, ErrorLeavingAnEventHandlerIsShownAndTheProgramGoesOn) {
    platform::MessageBoxScript script;
    FailingObject failing([] { throw std::runtime_error("Tablo kilitli: \"BELVOR\""); });
    QEvent event(QEvent::User);
    // The test expects the exception to be caught during delivery, so sendEvent reports the event
    // as unhandled and a critical box is recorded.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    FailingObject encoding([] { throw core::EncodingError(U'Ж'); });
    QCoreApplication::sendEvent(&encoding, &event);

    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0],
              (platform::MessageBoxRequest{QStringLiteral("Tablo kilitli: \"BELVOR\""), kTitle,
                                           QMessageBox::Critical, QMessageBox::Ok}));
    // The encoding error's box carries that error's own what() text.
    EXPECT_EQ(script.asked()[1].text, QString::fromUtf8(core::EncodingError(U'Ж').what()));
}

TEST(ErrorDisplay, GuardedHandlerStopsAtTheFailingStep) {
    platform::MessageBoxScript script;
    QStringList steps;
    // The lambda stops at the throw, so "iki" is never appended and guarded returns false.
    const bool done = platform::guarded([&] {
        steps << QStringLiteral("bir");
        throw std::runtime_error("Dosya bulunamadı");
        steps << QStringLiteral("iki");
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(steps, QStringList{QStringLiteral("bir")});
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Dosya bulunamadı"));
    EXPECT_EQ(script.asked()[0].caption, kTitle);
    // Code that does not throw returns true and shows nothing, which leaves one recorded box.
    EXPECT_TRUE(platform::guarded([] {}));
    EXPECT_EQ(script.asked().size(), 1u);
}

// Without a script the real box is shown: Turkish buttons, the text as written.
TEST(MessageBox, ShownBoxHasTurkishButtonsAndPlainText) {
    platform::applyComponentTexts();
    QStringList buttons;
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // Runs inside the box's own event loop, where the box is the active modal widget; clicking No
    // ends the loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    const auto answer = platform::messageBox(
        nullptr, {QStringLiteral("<Filtre Boş> silinsin mi?"), QStringLiteral("Dikkat"), QMessageBox::Warning,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel});
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(text, QStringLiteral("<Filtre Boş> silinsin mi?"));
    // The text starts with a less-than sign, and plain text format keeps it from being read as
    // markup.
    EXPECT_EQ(format, Qt::PlainText);
    // QString sorting compares UTF-16 code units, so İ (U+0130) comes after the T of Tamam.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Tamam"),
                                    QStringLiteral("İptal")}));
}

} // namespace
