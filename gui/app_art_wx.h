// The program's own pictures: the window icon, the zoom cursor of the image view and
// the two hand cursors of the preview.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/icon.h>

wxIcon MakeAppIcon();
wxCursor MakeZoomCursor();        // over the clickable main picture
// The about box's 48 × 48 picture: the window icon's drawing at that size.
wxBitmap MakeAboutBitmap();
// The 32 × 32 pictures of the message boxes, one per kind, so a box says what it is
// even without a title bar: error (a red disc with a white cross), question (a blue
// disc with "?"), information (a blue disc with "i"), warning (a yellow triangle
// with "!").
enum class MessageArt { kError, kQuestion, kInformation, kWarning };
wxBitmap MakeMessageBitmap(MessageArt kind);
// A hand pointing with its finger tip at the hot spot: over links.
wxCursor MakePointingHandCursor();
wxCursor MakeOpenHandCursor();    // the picture can be dragged
wxCursor MakeClosedHandCursor();  // the picture is being dragged
