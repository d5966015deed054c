#pragma once

#include <string_view>
#include <vector>

#include "remote/ftp_list_entry.h"

// Reading directory listings: pure functions from the bytes a server sent to entries. Lines that
// are not entries (totals, blank lines, formats nobody recognises) are skipped; lines may end in
// LF or CR LF.

// A machine listing (MLSD): "fact=value;fact=value; name" per line.
std::vector<FtpListEntry> ParseMlsdListing(std::string_view bytes);

// A LIST listing: Unix "ls -l" lines (with or without the group column, numeric ids, device
// files, links "name -> target", dates with a year or a time) and DOS/IIS lines.
std::vector<FtpListEntry> ParseListListing(std::string_view bytes);
