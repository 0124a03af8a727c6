#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The pages of a PDF as pdftotext reads them, each with its runs of blanks
// made single, so that a test compares words, not the spacing of the layout.
inline QStringList pdfPages(const QByteArray& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    if (!tool.waitForStarted())
        return {QStringLiteral("pdftotext başlatılamadı")};
    tool.write(pdf);
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages) {
        QStringList lines = page.split(u'\n');
        for (QString& line : lines)
            line = line.simplified();
        page = lines.join(u'\n');
    }
    return pages;
}
