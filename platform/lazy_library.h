// System libraries that only some photos or jobs need (zlib for PNG texts and chunk
// checksums, Brotli for compressed JPEG XL Exif boxes, expat for GPS tracks), opened the
// first time one of their functions is called instead of at every start: each library
// the program links costs every command-line job a part of its start-up. The headers
// still give the types, so a call through a loaded pointer is checked as a direct call.
#pragma once

// The sonames (the package depends on these libraries by name, see CMakeLists.txt).
inline constexpr char kZlibLibrary[] = "libz.so.1";
inline constexpr char kBrotliDecoderLibrary[] = "libbrotlidec.so.1";
inline constexpr char kExpatLibrary[] = "libexpat.so.1";

// The function or object pszName of the library (opened now if it is not yet; it stays
// open), or null when the library or the name is not there: the caller then fails as on
// broken input. Safe from any thread.
void* LazySymbol(const char* pszLibrary, const char* pszName);

// The function fn of the library as a pointer of fn's own type (fn is only named, never
// linked), null when it cannot be loaded. Meant for a function-local static, looked up
// once:   static const auto pInflate = LAZY_FUNCTION(kZlibLibrary, inflate);
#define LAZY_FUNCTION(library, fn) reinterpret_cast<decltype(&fn)>(LazySymbol(library, #fn))
