// The program's own pictures: the window icon, the zoom cursor of the image view and
// the two hand cursors of the preview.
#pragma once

#include <wx/cursor.h>
#include <wx/icon.h>

wxIcon MakeAppIcon();
wxCursor MakeZoomCursor();        // over the clickable main picture
wxCursor MakeOpenHandCursor();    // the picture can be dragged
wxCursor MakeClosedHandCursor();  // the picture is being dragged
