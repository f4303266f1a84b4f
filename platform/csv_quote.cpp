/*
 * Copies the text in runs that each end just after a quote, so a"b becomes a""b.
 */
#include "platform/csv_quote.h"

void AppendCsvQuoted(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t q = text.find('"'); q != std::string_view::npos; q = text.find('"', q + 1)) {
    out.append(text.data() + start, q + 1 - start);
    out.push_back('"');
    start = q + 1;
  }
  out.append(text.data() + start, text.size() - start);
}
