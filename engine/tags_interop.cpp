// Tags of the Interoperability IFD. They belong to the shared table, so they render the
// same in every IFD but GPS. RelatedImageFileFormat (0x1000) is deliberately unlisted.
#include "engine/tag_rules.h"

namespace {

constexpr TagRow kRows[] = {
    {0x0001, "互換性識別子", Generic()},
    {0x0002, "バージョン", Generic()},
    {0x1001, "画像の幅", GenericSuffix(" ピクセル")},
    {0x1002, "画像の高さ", GenericSuffix(" ピクセル")},
};

}  // namespace

std::span<const TagRow> InteropIfdRows() { return kRows; }
