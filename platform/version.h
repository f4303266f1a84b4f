// The program's version: shown by the about box and --version, sent with the update
// check and compared with the number the update page gives.
#pragma once

constexpr const char kProductName[] = "Tagmira";
constexpr const char kProductVersion[] = "1.72";
constexpr int kProductVersionNumber = 172;
