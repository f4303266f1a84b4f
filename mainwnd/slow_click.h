// The slow second click that opens a value editor: a plain press on the value cell of
// a row that is already selected, released over the same cell, opens that row's editor
// once the double-click time has passed without a second click. The list window feeds
// the mouse events in and runs a timer; the decisions are made here.
#pragma once

class CSlowClick {
 public:
  // A left press. nItem: the row whose value cell is under the pointer (-1 for none);
  // bSelected: that row is selected; bModifier: Shift or Ctrl is held (the press then
  // changes the selection and never edits).
  void OnPress(long nItem, bool bSelected, bool bModifier) {
    m_nItem = (nItem >= 0 && bSelected && !bModifier) ? nItem : -1;
  }
  // The release, nItem under the pointer as for OnPress. True when the caller should
  // start the timer of the double-click time.
  bool OnRelease(long nItem) {
    if (m_nItem >= 0 && nItem == m_nItem) return true;
    m_nItem = -1;
    return false;
  }
  // A double click, or anything else that ends the wait (the caller stops the timer).
  void Cancel() { m_nItem = -1; }
  // The timer has run out: the row whose editor may open now, or -1. The caller still
  // checks that the row is selected.
  long OnTimer() {
    long n = m_nItem;
    m_nItem = -1;
    return n;
  }

 private:
  long m_nItem = -1;  // the selected row pressed on, waiting for the release and the timer
};
