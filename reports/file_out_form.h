// The controls of the "ファイル出力" dialog as state without a window: which controls
// are enabled, the window's height with or without the template band, and which
// dropped item an edit takes. The dialog reads its controls into CFileOut, calls the
// rule of the handler, and applies the enabled flags and the height to its widgets.
#pragma once

#include <array>
#include <string>
#include <vector>

class CFileOut;

// Control ids of the dialog.
enum FileOutId {
  kIdTypeText = 1017,
  kIdTypeHtml = 1018,
  kIdTypeCsv = 1019,
  kIdTypeOdm = 1020,
  kIdSourceLoaded = 1021,
  kIdSourceFile = 1022,
  kIdSourceFolder = 1023,
  kIdFileEdit = 1024,
  kIdFileBrowse = 1025,
  kIdFolderEdit = 1026,
  kIdFolderBrowse = 1027,
  kIdCreate = 1028,
  kIdSubFolder = 1029,
  kIdAdvanced = 1033,
  kIdUseTemplate = 1034,
  kIdTemplateEdit = 1035,
  kIdTemplateBrowse = 1036,
};

// The height of a window whose band is folded (bShrink) or unfolded: it loses or gains
// nBand only when it is taller (folding) or shorter (unfolding) than nLimit, so a
// repeated fold or unfold changes nothing.
int BandHeight(int nHeight, bool bShrink, int nBand, int nLimit);

class CFileOutForm {
 public:
  // nBand: the band's height; nLimit: the height between folded and unfolded.
  CFileOutForm(int nBand, int nLimit) : m_nBand(nBand), m_nLimit(nLimit) { m_abEnabled.fill(true); }

  // Initialisation with the window unfolded at nHeight: without a shown image the
  // first source is disabled (and source 0 becomes 1); the source and type rules;
  // the band stays only for HTML from a template.
  void Init(CFileOut& out, int nHeight);
  // Source rule: the file edit and its button only for source 1, the folder edit,
  // its button and the subfolder box only for source 2.
  void SourceChanged(int nSource);
  // Type rule: the advanced button only for HTML; a shown band goes for other types,
  // and HTML with the template box set toggles the band.
  void TypeChanged(int nType, bool bUseTemplate);
  // The advanced button unfolds a folded band.
  void Advanced(bool bUseTemplate);
  // The template box enables the template edit and its button exactly when checked.
  void UseTemplate(bool bChecked);
  // Folds or unfolds the band (BandHeight) and sets the band's enabling.
  void ShrinkDialog(bool bShrink, bool bUseTemplate);

  bool IsEnabled(int nId) const;
  bool IsExpanded() const { return m_bExpanded; }
  int GetHeight() const { return m_nHeight; }

 private:
  void Enable(int nId, bool bEnable);

  int m_nBand, m_nLimit;
  int m_nHeight = 0;
  bool m_bExpanded = true;
  std::array<bool, kIdTemplateBrowse - kIdTypeText + 1> m_abEnabled;
};

// The path an edit takes from a drop, or "" when it ignores the drop: exactly one
// existing item; the file edit takes a photo (HasPhotoExtension), the folder edit a
// folder, the template edit a file named .htm or .html (extensions in any case).
std::string AcceptDroppedItem(int nEditId, const std::vector<std::string>& items);

// The question after a folder output, with a line for the reports that could not be
// written when there are any.
std::string FolderDoneText(size_t nWriteFailures);
