/*
 * Rewrites a job's path arguments before it runs, needed because SetupIniPath has by then made the
 * program's folder the current one. ResolveJobPaths knows which positions hold paths for each
 * option, and ResolveUserPath picks the folder for one path.
 */
#include "app/job_paths.h"

#include "platform/paths.h"

std::string ResolveUserPath(const std::string& strArg, const std::string& strExeFolder,
                            const std::string& strStartFolder) {
  if (strArg.empty() || strArg[0] == '/') return strArg;
  const std::string strFromExe = FolderPrefix(strExeFolder) + strArg;
  if (strStartFolder.empty()) return strFromExe;
  const std::string strFromStart = FolderPrefix(strStartFolder) + strArg;
  // A name found in neither place stays with the start folder, so a new output file lands where
  // the user is.
  if (ClassifyPath(strFromStart) == PathKind::kMissing && ClassifyPath(strFromExe) != PathKind::kMissing) return strFromExe;
  return strFromStart;
}

std::vector<std::string> ResolveJobPaths(std::vector<std::string> args, const std::string& strExeFolder,
                                         const std::string& strStartFolder) {
  if (args.size() < 3) return args;
  const std::string& opt = args[1];
  auto resolve = [&](size_t i) {
    if (i < args.size()) args[i] = ResolveUserPath(args[i], strExeFolder, strStartFolder);
  };
  if (opt == "-ot" || opt == "-oh" || opt == "-oc" || opt == "-od") {
    resolve(2);
    resolve(3);
  } else if (opt == "-oht") {
    resolve(2);
    resolve(3);
    resolve(4);
  } else if (opt == "-w") {
    // Data, at index 3, is a value and not a path, so it stays as typed.
    resolve(4);
  } else if (opt == "-bd") {
    resolve(2);
  } else if (opt == "-gt") {
    resolve(2);
    resolve(3);
  } else if (opt == "-os") {
    resolve(2);
    // The output path is the one argument after the folder that is no option.
    for (size_t i = 3; i < args.size(); ++i)
      if (args[i].rfind("--", 0) != 0) {
        // In "-os pics --sub=0 out.csv" this is index 4.
        resolve(i);
        break;
      }
  }
  return args;
}
