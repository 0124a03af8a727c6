#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Reads written workbooks back without the writers' code: FreeXL for .xls;
// for .xlsx the archive's XML itself (orcus 0.17 reads inline strings as empty
// cells, and the .xlsx writer keeps its memory small through them). Dates read as "yyyy-MM-dd", date-times as
// "yyyy-MM-dd HH:mm:ss", whatever the reader.
struct ReadCell {
    enum class Type { Empty, Text, Number, Date, DateTime };
    Type type = Type::Empty;
    QString text;
    double number = 0;
    QString format; // the number format, where the reader tells it

    bool isEmpty() const { return type == Type::Empty; }
};

struct ReadSheet {
    QString name;
    std::vector<std::vector<ReadCell>> rows;

    const ReadCell& at(size_t row, size_t column) const { return rows.at(row).at(column); }
    QStringList row(size_t row) const; // texts, numbers as written by QString::number
};

std::vector<ReadSheet> readXls(const QString& path);
std::vector<ReadSheet> readXlsx(const QString& path);
// By the file's extension.
std::vector<ReadSheet> readWorkbook(const QString& path);

// The counts at the head of an .xls file's shared string table: the cells
// that name a string, and its entries.
struct StringCounts {
    quint32 references = 0;
    quint32 entries = 0;
};
StringCounts xlsStringCounts(const QString& path);
