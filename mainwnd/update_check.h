// The update check of the about box: one GET to the update endpoint, whose answer's
// first line names the newest version ("Exif-173" announces 1.73), compared with our
// own (kProductVersionNumber); a newer one offers to open the program's page in the browser.
#pragma once

#include <string>

#include "platform/http_first_line.h"
#include "platform/version.h"

extern const char* const kProductKey;        // "Exif"
extern const char* const kUpdateAgent;       // the agent name of the request
constexpr size_t kUpdateLineMaxBytes = 99;   // what counts of the answer's first line

// The update endpoint's and the web site's base addresses: the settings "Main"/
// "UpdateUrl" and "Main"/"WebUrl" when they are http(s) addresses with a host, else
// their defaults; without a trailing "/".
std::string GetUpdateBaseUrl();
std::string GetWebBaseUrl();
// base + "/cgi/upcheck.cgi?app=Exif&ver=172"
std::string MakeUpdateCheckUrl(const std::string& strBase, int nVersion);
// base + "/exif.html"
std::string MakeProgramPageUrl(const std::string& strBase);
// "Tagmira Version 1.72"
std::string MakeVersionText(int nVersion);

struct CUpdateAnswer {
  enum Kind { kConnectError, kNoVersionInfo, kNewer, kNoUpdate };
  Kind kind = kConnectError;
  std::string strVersion;  // the announced version for display ("1.73"), for kNewer
};

// Reads an answer's first line (carriage returns are dropped): it must start with the
// product key; the number after its first "-" is compared with nOwnVersion.
CUpdateAnswer ReadUpdateLine(const std::string& strLine, int nOwnVersion, const std::string& strKey);

// The request and the reading of its answer; shows nothing.
CUpdateAnswer FetchUpdateAnswer(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
                                const CHttpLimits& limits = CHttpLimits());
// The answer's message box; for a newer version Yes opens strPageUrl in the browser.
void ShowUpdateAnswer(const CUpdateAnswer& answer, const std::string& strPageUrl);
// Both: the whole check as the about box's button runs it.
void CheckForUpdate(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
                    const std::string& strPageUrl, const CHttpLimits& limits = CHttpLimits());
