// The program's version: shown by the about box and --version, sent with the update
// check and compared with the number the update page gives. Its one source is the
// project version in CMakeLists.txt, which also names the package; the build hands it
// in as TAGMIRA_VERSION ("1.72").
#pragma once

#ifndef TAGMIRA_VERSION
#error "TAGMIRA_VERSION comes from the build: project(... VERSION) in CMakeLists.txt"
#endif

constexpr const char kProductName[] = "Tagmira";
constexpr const char kProductVersion[] = TAGMIRA_VERSION;

// "1.72" as the update check counts it: major × 100 + minor (172); -1 for a text of
// another form (a major of digits, ".", a minor of two digits).
constexpr int VersionNumber(const char* psz) {
  int nMajor = 0, nDigits = 0;
  for (; *psz >= '0' && *psz <= '9'; ++psz, ++nDigits) nMajor = nMajor * 10 + (*psz - '0');
  if (nDigits == 0 || *psz != '.') return -1;
  ++psz;
  if (psz[0] < '0' || psz[0] > '9' || psz[1] < '0' || psz[1] > '9' || psz[2] != '\0') return -1;
  return nMajor * 100 + (psz[0] - '0') * 10 + (psz[1] - '0');
}

constexpr int kProductVersionNumber = VersionNumber(kProductVersion);
static_assert(kProductVersionNumber > 0, "the project version is major.minor with a minor of two digits");
