#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address a robot's web site field opens in the browser: http:// and https:// addresses as
// they are, a bare host name (www.example.com, with a port or a path after it) as an http://
// address; nothing for anything else. The field comes from a database file that anyone may have
// written, so a local path, a file: address or a program name must never reach the shell.
std::optional<std::string> WebAddressToOpen(std::string_view site);
