#pragma once

#include <string>

// Creates an empty file with a unique name (prefix, then random letters, then ".tmp") in the
// user's temporary folder, readable and writable by the user only. Returns its full path, or an
// empty string when no file could be created. The same as TempFolder::System().CreateFile(prefix);
// new code takes a TempFolder handed down instead.
std::string CreateTempFile(const std::string& prefix);
