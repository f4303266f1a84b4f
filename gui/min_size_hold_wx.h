// Keeps a top-level window at least at its minimum size when something outside makes
// it smaller. A window manager enforces the minimum; without one (a bare X server, a
// test display) a resize from outside reaches the toolkit, which then lays its menu
// bar and buttons out below their own minimum and prints warnings about it. The
// resize is refused before the toolkit sees it, and the window asks for its minimum
// again.
#pragma once

class wxTopLevelWindow;

void HoldMinimumSize(wxTopLevelWindow& w);
