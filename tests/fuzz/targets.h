#pragma once

#include <cstddef>
#include <cstdint>

// What the fuzz targets feed to the workbook readers; a WorkbookError is a
// fine answer, anything else a finding. The corpus test runs the same.
namespace fuzz {

// A BIFF8 "Workbook" stream, put into a compound document and read as .xls.
void xlsStream(const std::uint8_t* data, std::size_t size);

// A whole file: its format told by content, then read in that format.
void workbookFile(const std::uint8_t* data, std::size_t size);

// XML put into a valid package: the first byte picks the member (the .xlsx
// sheet, shared strings, styles or workbook, or the .ods content), the rest
// is that member's text.
void packageXml(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
