#pragma once

#include <gsf/gsf-output.h>

class QIODevice;

namespace io {

// A libgsf output over a Qt device, from its present position on; it seeks
// within the device, so the device must be random access. Released with g_object_unref.
GsfOutput* gsfOutputOn(QIODevice& device);

// Whether the device refused a write or a seek: libgsf's containers do not
// always pass that on.
bool deviceFailed(GsfOutput* output);

} // namespace io
