// CMyDatePicker: the date part of the value editor. A text field showing the date as
// year/month/day (platform/picker_date.h) with a drop-down calendar; the toolkit's own
// date picker takes its order from the process locale, month first in most of them.
#pragma once

#include <ctime>

#include <wx/combo.h>
#include <wx/datetime.h>

class CCalendarPopup;

class CMyDatePicker : public wxComboCtrl {
 public:
  CMyDatePicker(wxWindow* pParent, wxWindowID id);

  // The date shown (its time of day is midnight). A text typed that is no date leaves
  // the last valid one.
  void SetDateValue(const wxDateTime& dt);
  wxDateTime GetDateValue() const;

 private:
  CCalendarPopup* m_pPopup = nullptr;
  mutable wxDateTime m_date;
};

// The local date and time of a picker value as fields (tm_isdst -1, for mktime): taken
// field by field, since wxDateTime's own ticks stop at 1970 and 2038.
std::tm PickerFields(const wxDateTime& dt);
