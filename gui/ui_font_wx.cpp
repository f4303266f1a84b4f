/*
 * Chooses a face by asking the font enumerator for each candidate in turn, then sets it on a copy
 * of the default GUI font.
 */
#include "gui/ui_font_wx.h"

#include <wx/fontenum.h>
#include <wx/settings.h>

#include "gui/wx_text_wx.h"

namespace {

// Order is preference: the first installed face wins. The fixed list ends with a proportional
// face, so that Japanese text still has a Japanese font.
const char* const kProportionalFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "Noto Sans JP",
                                          "VL PGothic", "TakaoPGothic"};
const char* const kFixedFaces[] = {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic", "IPAPGothic"};

}  // namespace

wxString PickJapaneseFace(const char* pszFaceUtf8, bool bFixed) {
  // A null or empty name asks for no face and goes straight to the lists.
  if (pszFaceUtf8 && *pszFaceUtf8 && wxFontEnumerator::IsValidFacename(Wx(pszFaceUtf8))) return Wx(pszFaceUtf8);
  if (bFixed) {
    for (const char* p : kFixedFaces)
      if (wxFontEnumerator::IsValidFacename(Wx(p))) return Wx(p);
  } else {
    for (const char* p : kProportionalFaces)
      if (wxFontEnumerator::IsValidFacename(Wx(p))) return Wx(p);
  }
  return wxString();
}

wxFont MakeUiFont(int nPoints, const char* pszFaceUtf8, bool bFixed) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(nPoints);
  wxString face = PickJapaneseFace(pszFaceUtf8, bFixed);
  if (!face.empty()) font.SetFaceName(face);
  return font;
}
