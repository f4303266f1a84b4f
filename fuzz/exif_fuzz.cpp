// libFuzzer target: load arbitrary bytes as a file, render every entry, build the
// text report. Any out-of-bounds read, hang or crash is a bug.
#include <cstddef>
#include <cstdint>

#include "engine/exif.h"
#include "reports/report_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMyExif exif;
  if (exif.LoadBuffer(data, size, "fuzz.jpg") != 0) return 0;
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < exif.GetEntryCount(i); ++k) exif.GetTagText(i, k, texts);
  exif.GetMapPosition();
  CReportTable table;
  table.FillRows(exif, 0);
  std::string report = table.MakeTextReport();
  return report.empty() ? 1 : 0;
}
