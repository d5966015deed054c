/*
 * Creates a private, uniquely named file in the system temporary folder.
 */
#include "platform/temp_file.h"

#include "platform/temp_folder.h"

std::string CreateTempFile(const std::string& prefix) {
    return TempFolder::System().CreateFile(prefix);
}
