// The quoting of a CSV field, shared by the CSV report and the summary CSV.
#pragma once

#include <string>
#include <string_view>

// Appends text with each double quote doubled, for use between a field's quotes: a
// value taken from a photo then cannot end its field early.
void AppendCsvQuoted(std::string& out, std::string_view text);
