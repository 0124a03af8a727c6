#pragma once

#include <gsf/gsf-input.h>
#include <gsf/gsf-output.h>

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace io {

// A libgsf output over a Qt device, from its present position on; it seeks
// within the device, so the device must be random access. Released with g_object_unref.
GsfOutput* gsfOutputOn(QIODevice& device);

// Whether the device refused a write or a seek: libgsf's containers do not
// always pass that on.
bool deviceFailed(GsfOutput* output);

// The most a workbook's container member may unpack to.
inline constexpr qint64 kMaxMemberBytes = qint64(256) << 20;

// The bytes of a container's member, read by pieces as they really come and
// never more than `cap`: a member that declares more is refused with a
// WorkbookError naming it (`name`), without reading. False when the member
// ends before the size it declares. The bytes go after what `out` holds.
bool readMember(GsfInput* input, qint64 cap, const QString& name, QByteArray& out);

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// A libgsf object released when it goes out of scope.
template <typename T> using GPtr = std::unique_ptr<T, Unref>;

} // namespace io
