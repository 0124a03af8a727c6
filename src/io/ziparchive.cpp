/*
 * Reads zip members for the workbook readers. ZipArchive keeps the archive's bytes and a libgsf
 * zip reader over them, and opens a member by walking its slash-separated path from the root. read
 * returns a whole member capped at kMaxMemberBytes, required throws first when the member is
 * absent, and head returns a fixed-size prefix. The free helpers throw the shared damaged-workbook
 * error, turn a Qt XML error into it and parse the unsigned numbers found in XML.
 */
#include "io/ziparchive.h"

#include "io/workbookformat.h"

#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-input-memory.h>

#include <QCoreApplication>

#include <algorithm>

namespace io {

void zipDamaged() {
    throw WorkbookError(
        QCoreApplication::translate("io", "Çalışma kitabı bozuk ya da okunamıyor.").toStdString());
}

void checkXml(const QXmlStreamReader& xml) {
    if (xml.hasError())
        zipDamaged();
}

qint64 xmlCount(QStringView digits) {
    // Numbers saturate at 2^40, so very long digit runs cannot overflow and stay beyond every
    // sheet limit.
    constexpr qint64 kTop = qint64(1) << 40;
    // Empty text or any non-digit gives -1; "12" gives 12.
    if (digits.isEmpty())
        return -1;
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = std::min(kTop, n * 10 + (c.unicode() - u'0'));
    }
    return n;
}

ZipArchive::ZipArchive(QByteArray bytes) : bytes_(std::move(bytes)) {
    // The memory input is given bytes_ without ownership (FALSE), so bytes_ must live as long as
    // zip_.
    GsfInput* input =
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes_.constData()), bytes_.size(), FALSE);
    GError* error = nullptr;
    zip_ = gsf_infile_zip_new(input, &error);
    g_object_unref(input);
    // A failed open leaves zip_ null, and open then finds nothing.
    g_clear_error(&error);
}

ZipArchive::~ZipArchive() {
    if (zip_)
        g_object_unref(zip_);
}

bool ZipArchive::has(const QString& path) const {
    return GPtr<GsfInput>(open(path)) != nullptr;
}

QByteArray ZipArchive::head(const QString& path, qsizetype count) const {
    const GPtr<GsfInput> input(open(path));
    // A missing member, or one shorter than count, gives an empty result.
    if (!input || gsf_input_size(input.get()) < count)
        return {};
    // Zeroed, as a member ending early leaves the tail of the last read unwritten.
    QByteArray out(count, '\0');
    if (!gsf_input_read(input.get(), static_cast<size_t>(count), reinterpret_cast<guint8*>(out.data())))
        return {};
    return out;
}

QByteArray ZipArchive::read(const QString& path) const {
    const GPtr<GsfInput> input(open(path));
    QByteArray out;
    if (!input)
        return out;
    // Room for the size declared is address space until written; growing
    // the XML piece by piece would copy it.
    out.reserve(static_cast<qsizetype>(std::min<gsf_off_t>(gsf_input_size(input.get()), kMaxMemberBytes)));
    if (!readMember(input.get(), kMaxMemberBytes, path, out))
        zipDamaged();
    return out;
}

QByteArray ZipArchive::required(const QString& path) const {
    if (!has(path))
        zipDamaged();
    return read(path);
}

GsfInput* ZipArchive::open(const QString& path) const {
    if (!zip_)
        return nullptr;
    // An extra reference, since each step of the walk drops the one it held; the caller owns what
    // is returned.
    GsfInput* at = GSF_INPUT(g_object_ref(zip_));
    // Empty parts are skipped, so "/xl//workbook.xml" opens the same member as "xl/workbook.xml".
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        GsfInput* next =
            GSF_IS_INFILE(at) ? gsf_infile_child_by_name(GSF_INFILE(at), part.toUtf8().constData()) : nullptr;
        g_object_unref(at);
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

} // namespace io
