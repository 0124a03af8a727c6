/*
 * Bridges libgsf and Qt in both directions. On output, a GsfOutput subclass is registered once
 * with GLib, and its write and seek go to a QIODevice. Its seeks are measured from the device
 * position at creation, and any refused write or seek is latched in a flag that deviceFailed
 * reports. On input, readMember copies a member into a QByteArray in bounded pieces under a size
 * cap.
 */
#include "io/gsfdevice.h"

#include "io/workbookformat.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace io {

namespace {

// parent comes first, so a GsfOutput pointer to this object can be cast to the whole struct, as
// self does.
struct DeviceOutput {
    GsfOutput parent;
    QIODevice* device;
    qint64 start;
    bool failed;
};

DeviceOutput* self(GsfOutput* output) {
    return reinterpret_cast<DeviceOutput*>(output);
}

// Closing leaves the device open for its owner to close.
gboolean deviceClose(GsfOutput*) {
    return TRUE;
}

gboolean deviceWrite(GsfOutput* output, size_t size, const guint8* data) {
    const auto n = static_cast<qint64>(size);
    const bool ok = self(output)->device->write(reinterpret_cast<const char*>(data), n) == n;
    self(output)->failed |= !ok;
    return ok;
}

gboolean deviceSeek(GsfOutput* output, gsf_off_t offset, GSeekType whence) {
    DeviceOutput* d = self(output);
    // Offsets are made absolute: with start 100, G_SEEK_SET 8 goes to 108, G_SEEK_CUR adds the
    // device's position, and the end case counts from start plus the size libgsf has recorded.
    qint64 to = offset;
    if (whence == G_SEEK_SET)
        to += d->start;
    else if (whence == G_SEEK_CUR)
        to += d->device->pos();
    else
        to += d->start + output->cur_size;
    const bool ok = d->device->seek(to);
    d->failed |= !ok;
    return ok;
}

void classInit(gpointer klass, gpointer) {
    auto* c = static_cast<GsfOutputClass*>(klass);
    c->Close = deviceClose;
    c->Write = deviceWrite;
    c->Seek = deviceSeek;
}

GType deviceOutputType() {
    // The type is registered on first use only, because the static's initialiser runs once.
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(GsfOutputClass);
        info.class_init = classInit;
        info.instance_size = sizeof(DeviceOutput);
        return g_type_register_static(GSF_OUTPUT_TYPE, "BelvorDeviceOutput", &info, GTypeFlags(0));
    }();
    return type;
}

} // namespace

GsfOutput* gsfOutputOn(QIODevice& device) {
    auto* output = static_cast<GsfOutput*>(g_object_new(deviceOutputType(), nullptr));
    self(output)->device = &device;
    self(output)->start = device.pos();
    self(output)->failed = false;
    return output;
}

bool deviceFailed(GsfOutput* output) {
    return self(output)->failed;
}

bool readMember(GsfInput* input, qint64 cap, const QString& name, QByteArray& out) {
    constexpr qint64 kPiece = 1 << 20;
    // The declared size is checked before any read; the message states the cap in megabytes (cap
    // >> 20).
    if (gsf_input_size(input) > cap)
        throw WorkbookError(
            QCoreApplication::translate("io", "Çalışma kitabının \"%1\" bölümü %2 MB'tan büyük.")
                .arg(name)
                .arg(cap >> 20)
                .toStdString());
    // A zip member whose data ends early still gives the piece it ends in,
    // its tail left unwritten, and fails only the next read: the last byte
    // is read alone and the buffer zeroed, which no XML takes.
    for (qint64 left = gsf_input_remaining(input); left > 0; left = gsf_input_remaining(input)) {
        // Taking the remaining count minus one, at most 1 MiB per read, keeps the last byte for a
        // read of its own: with 3 bytes left the reads take 2 and then 1.
        const qint64 piece = left > 1 ? std::min(left - 1, kPiece) : 1;
        const qsizetype at = out.size();
        out.resize(at + piece, '\0');
        if (!gsf_input_read(input, static_cast<size_t>(piece), reinterpret_cast<guint8*>(out.data() + at))) {
            // A failed read clears everything in out, including the bytes it held before the call.
            out.clear();
            return false;
        }
    }
    return true;
}

} // namespace io
