// The tag-write job of the command line (-w TagID Data "Target Path" [-b]).
#include "app/command_line.h"

bool RunTagWriteJob(const std::vector<std::string>& args) { return false; }
