#pragma once

#include <gsf/gsf-output.h>

#include <memory>

class QIODevice;

namespace io {

// A libgsf output over a Qt device, from its present position on; it seeks
// within the device, so the device must be random access. Released with g_object_unref.
GsfOutput* gsfOutputOn(QIODevice& device);

// Whether the device refused a write or a seek: libgsf's containers do not
// always pass that on.
bool deviceFailed(GsfOutput* output);

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// A libgsf object released when it goes out of scope.
template <typename T> using GPtr = std::unique_ptr<T, Unref>;

} // namespace io
