// printf-style formatting into a std::string, exactly as the C library prints.
#pragma once

#include <string>

std::string StrFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
