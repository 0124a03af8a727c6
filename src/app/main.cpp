#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NOLT Belvor Takip 2.0.0"));
    return 0;
}
