// The graphical program's message boxes: the hook that platform/message_box.h calls.
#pragma once

#include <string>

class wxWindow;

// The buttons of the "all" answers; the others use the toolkit's ids (wxID_YES, wxID_ABORT, …).
enum MessageBoxButtonId { kIdYesAllButton = 1040, kIdNoAllButton = 1041 };

// Shows a modal box with the caption, text, buttons and icon of nStyle, over
// MessageBoxOwner(); returns the answer (kIdOk, kIdCancel, kIdYes, kIdNo, kIdAbort,
// kIdYesAll, kIdNoAll).
int WxMessageHook(const std::string& strText, const std::string& strCaption, int nStyle);

// The window a box stands over: the busy window while one is shown (a question of a
// folder walk that stood over the walk's dialog would raise that dialog above the busy
// window and leave it hidden, its cancel button out of reach), else the active window,
// else the application's top window.
wxWindow* MessageBoxOwner();
