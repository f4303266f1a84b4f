// Which directory entries a folder job takes as photos. Every folder job (reports,
// summary, batch, the file list) asks this one predicate, so a new photo format
// joins all of them by joining it.
#pragma once

#include <string_view>

// A name of a photo kind the jobs read: one of kPhotoExtensions (platform/folder_walk.h),
// in any case, after the last dot of the name.
bool IsPhotoName(std::string_view strName);
