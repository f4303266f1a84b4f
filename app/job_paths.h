// Relative paths of the command line, taken from where the user stands.
#pragma once

#include <string>
#include <vector>

// The path a relative argument means: from the folder the command was started in,
// unless nothing of that name is there and the program's folder holds it (the sample
// photo and template.htm beside the program keep working by their bare names). An
// absolute or empty argument stays as it is; without a start folder the program's
// folder is used.
std::string ResolveUserPath(const std::string& strArg, const std::string& strExeFolder,
                            const std::string& strStartFolder);

// The command line with the path arguments of its job (targets, outputs, templates)
// resolved so; the other arguments, and a command line naming no job, stay as they are.
std::vector<std::string> ResolveJobPaths(std::vector<std::string> args, const std::string& strExeFolder,
                                         const std::string& strStartFolder);
