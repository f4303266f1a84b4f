// The graphical program's message boxes: the hook that app/message_box.h calls.
#pragma once

#include <string>

// Shows a modal box with the caption, text, buttons and icon of nStyle, over the
// active window; returns the answer (kIdOk, kIdCancel, kIdYes, kIdNo).
int WxMessageHook(const std::string& strText, const std::string& strCaption, int nStyle);
