// Fonts of the windows: the face a window asks for when it is installed, otherwise a
// Japanese face that is.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

// The first installed face of: the asked face, then Japanese proportional (or, with
// bFixed, fixed-pitch) faces; "" when none is installed.
wxString PickJapaneseFace(const char* pszFaceUtf8, bool bFixed = false);
// A font of nPoints points in that face (the default GUI font's face when none fits).
wxFont MakeUiFont(int nPoints, const char* pszFaceUtf8, bool bFixed = false);

// The faces the windows ask for.
constexpr const char* kFacePGothic = "ＭＳ Ｐゴシック";
constexpr const char* kFaceGothic = "ＭＳ ゴシック";
