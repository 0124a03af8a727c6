// Loaded into the installed program by Qt's generic plugin mechanism
// (QT_QPA_GENERIC_PLUGINS=belvorprobe): presses "Tamam" on the sign-in, and once
// the main window is up writes what the test checks to $BELVOR_PROBE_REPORT and
// closes it. The program itself is not changed for the test.
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTextStream>
#include <QTimer>

namespace {

// Files the process has mapped: libraries, fonts, translation catalogues.
QStringList mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf(" /");
        if (slash >= 0)
            files.insert(QString::fromUtf8(line.mid(slash + 1)));
    }
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted;
}

class Driver : public QObject {
public:
    Driver() {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Driver::look);
        timer->start(50);
    }

private:
    void look() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                lines_ << QStringLiteral("message=") + box->text().replace(u'\n', u' ');
                box->done(QMessageBox::Ok);
                return;
            }
            if (auto* main = qobject_cast<QMainWindow*>(window)) {
                report(main);
                main->close();
                return;
            }
            auto* ok = window->findChild<QPushButton*>(QStringLiteral("cxButton1"));
            if (ok && !pressed_.contains(window)) {
                pressed_.insert(window);
                ok->click();
                return;
            }
        }
    }

    void report(QMainWindow* main) {
        QFile file(qEnvironmentVariable("BELVOR_PROBE_REPORT"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("the probe's report cannot be written");
        QTextStream out(&file);
        for (const QString& line : std::as_const(lines_))
            out << line << '\n';
        out << "title=" << main->windowTitle() << '\n';
        out << "font=" << QApplication::font().family() << '\n';
        for (const QString& path : mappedFiles())
            out << "mapped=" << path << '\n';
    }

    QStringList lines_;
    QSet<QWidget*> pressed_;
};

} // namespace

class Probe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
    QObject* create(const QString&, const QString&) override { return new Driver; }
};

#include "probe.moc"
