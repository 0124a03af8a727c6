#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A double click as the window system delivers it: press, release, then a
// double-click press and its release.
void doubleClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

// Counts the double clicks that reach it.
class Target : public QWidget {
public:
    int doubleClicks = 0;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        ++doubleClicks;
        QWidget::mouseDoubleClickEvent(event);
    }
};

TEST(DoubleClick, APushButtonActsOnceAndATextFieldStillGetsIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Ödeme Sözü Ekle"));
    auto* check = new QPushButton(QStringLiteral("Seç"));
    check->setCheckable(true);
    auto* target = new Target;
    target->setMinimumSize(50, 20);
    layout->addWidget(button);
    layout->addWidget(check);
    layout->addWidget(target);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    doubleClick(button);
    EXPECT_EQ(clicks, 1);
    // A toggle keeps the toolkit's way: each click of the two toggles it.
    doubleClick(check);
    EXPECT_FALSE(check->isChecked());
    doubleClick(target);
    EXPECT_EQ(target->doubleClicks, 1);
}

TEST(DoubleClick, TheSecondClickDoesNotFallThroughToTheWindowBeneath) {
    QWidget beneath;
    auto* target = new Target;
    (new QVBoxLayout(&beneath))->addWidget(target);
    target->setMinimumSize(50, 20);
    beneath.show();
    auto* card = new QPushButton(QStringLiteral("Kaydet"));
    card->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(card, &QPushButton::clicked, card, &QWidget::close);
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));

    QTest::mouseClick(card, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The second click of the pair arrives where the closed card stood.
    const QPointF at = target->rect().center();
    QMouseEvent second(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &second);
    EXPECT_EQ(target->doubleClicks, 0);
}

} // namespace
