/*
 * Joins a text field and a drop-down calendar that both stand for one date. The field's text
 * leads: SetStringValue parses it into the calendar, SetTextFromDate writes the calendar's day
 * back, and GetDateValue parses the text again, falling back on m_date. Dates pass between the two
 * as picker text, with months converted at the border.
 */
#include "gui/my_date_picker_wx.h"

#include <wx/calctrl.h>

#include "gui/wx_text_wx.h"
#include "platform/picker_date.h"

namespace {

// wxDateTime counts months from 0 and the picker date from 1: January is 0 there and 1 here.
// FromPickerDate undoes the shift.
std::string DateText(const wxDateTime& dt) {
  return FormatPickerDate({dt.GetYear(), static_cast<int>(dt.GetMonth()) + 1, dt.GetDay()});
}

wxDateTime FromPickerDate(const CPickerDate& d) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.nDay), static_cast<wxDateTime::Month>(d.nMonth - 1),
                    d.nYear);
}

}  // namespace

// The calendar that drops down; a click on a day takes it and closes the calendar.
class CCalendarPopup : public wxCalendarCtrl, public wxComboPopup {
 public:
  // Creates the calendar window itself; the default constructor has made only the object.
  bool Create(wxWindow* pParent) override {
    if (!wxCalendarCtrl::Create(pParent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                wxCAL_SHOW_HOLIDAYS | wxCAL_SEQUENTIAL_MONTH_SELECTION))
      return false;
    // A new selection goes into the field at once but leaves the calendar open; a double click or
    // Enter also closes it.
    Bind(wxEVT_CALENDAR_SEL_CHANGED, [this](wxCalendarEvent& e) {
      e.Skip();
      if (m_bSetting) return;
      SetTextFromDate();
    });
    Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent&) {
      SetTextFromDate();
      Dismiss();
    });
    // Escape closes the calendar, Enter takes its day and closes it; neither goes on to
    // the window.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      if (e.GetKeyCode() == WXK_ESCAPE) {
        Dismiss();
      } else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
        SetTextFromDate();
        Dismiss();
      } else {
        e.Skip();
      }
    });
    return true;
  }
  wxWindow* GetControl() override { return this; }
  wxSize GetAdjustedSize(int nMinWidth, int, int) override {
    wxSize sz = GetBestSize();
    return wxSize(std::max(nMinWidth, sz.x), sz.y);
  }
  void SetStringValue(const wxString& s) override {
    CPickerDate d;
    if (!ParsePickerDate(Utf8(s), d)) return;
    // Keeps a selection event raised by SetDate from writing back into the field the text came
    // from.
    m_bSetting = true;
    SetDate(FromPickerDate(d));
    m_bSetting = false;
  }
  wxString GetStringValue() const override { return Wx(DateText(GetDate())); }

 private:
  void SetTextFromDate() {
    // SetValue sends a text event, so listeners hear of a picked day; the ChangeValue calls of
    // CMyDatePicker send none.
    if (wxComboCtrl* pCombo = GetComboCtrl()) pCombo->SetValue(Wx(DateText(GetDate())));
  }
  bool m_bSetting = false;
};

CMyDatePicker::CMyDatePicker(wxWindow* pParent, wxWindowID id)
    : wxComboCtrl(pParent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxCB_DROPDOWN) {
  m_pPopup = new CCalendarPopup;
  //UseAltPopupWindow();
  SetPopupControl(m_pPopup);
  // The widest date the field shows, with room for the drop-down button and the
  // text field's own margins.
  SetMinSize(wxSize(GetTextExtent(wxS("0000/00/00")).x + GetButtonSize().x + 32, -1));
  m_date = wxDateTime::Today();
  ChangeValue(Wx(DateText(m_date)));
}

void CMyDatePicker::SetDateValue(const wxDateTime& dt) {
  if (!dt.IsValid()) return;
  // Built anew from day, month and year to drop the time of day.
  m_date = wxDateTime(dt.GetDay(), dt.GetMonth(), dt.GetYear());
  ChangeValue(Wx(DateText(m_date)));
}

// Const for the caller, yet it stores each date it can parse in the mutable m_date, which is the
// answer while the text is no date.
wxDateTime CMyDatePicker::GetDateValue() const {
  CPickerDate d;
  if (ParsePickerDate(Utf8(GetValue()), d)) m_date = FromPickerDate(d);
  return m_date;
}

std::tm PickerFields(const wxDateTime& dt) {
  const wxDateTime::Tm t = dt.GetTm();
  std::tm tm{};
  // std::tm counts years from 1900, so 2024 becomes 124; months start at 0 in both types.
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.mon;
  tm.tm_mday = t.mday;
  tm.tm_hour = t.hour;
  tm.tm_min = t.min;
  tm.tm_sec = t.sec;
  tm.tm_isdst = -1;
  return tm;
}
