/*
 * Defines the constructor and destructor where both module types are complete, as unique_ptr
 * needs.
 */
#include "forms/common/datamodules.h"

#include "data/datamodul.h"
#include "data/datamodul_firma.h"

namespace forms {

DataModules::DataModules() = default;
DataModules::~DataModules() = default;

} // namespace forms
