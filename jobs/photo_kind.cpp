/*
 * Passes the name on to the folder walk's extension test, copied because a string_view does not
 * convert to std::string by itself.
 */
#include "jobs/photo_kind.h"

#include <string>

#include "platform/folder_walk.h"

bool IsPhotoName(std::string_view strName) { return HasPhotoExtension(std::string(strName)); }
