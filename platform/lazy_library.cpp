#include "platform/lazy_library.h"

#include <dlfcn.h>

void* LazySymbol(const char* pszLibrary, const char* pszName) {
  // A library already open comes back at once, with one more reference (never dropped).
  void* h = dlopen(pszLibrary, RTLD_NOW | RTLD_LOCAL);
  return h ? dlsym(h, pszName) : nullptr;
}
