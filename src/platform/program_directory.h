#pragma once

#include <string>

// The folder of vantor's data files (vantor.ini, the robot databases, the AI crawler list,
// ftplist.dat, vroots.dat and help/), always ending in "/":
// - the value of VANTOR_HOME when it is set (tests, portable use);
// - else the executable's folder when it holds the data files and is writable (build tree,
//   portable install);
// - else the per-user data folder ($XDG_DATA_HOME/vantor/), created on first use and seeded with
//   the shipped data files of the install (share/vantor beside the bin folder).
std::string GetProgramDirectory();

// The rule above with its inputs given: home is VANTOR_HOME (empty when unset), exeDir the
// executable's folder, userDataDir the per-user data folder ($XDG_DATA_HOME/vantor).
std::string ResolveProgramDirectory(const std::string& home, const std::string& exeDir,
                                    const std::string& userDataDir);

// The user's own data folder, ending in "/": VANTOR_HOME when it is set, else the per-user data
// folder ($XDG_DATA_HOME/vantor/). Unlike the program directory it is never the executable's
// folder: what the user's work leaves (the site history) stays with the user.
std::string UserDataFolder();

// The folder of the running executable, ending in "/".
std::string GetExecutableDirectory();

// The user's SSH folder (~/.ssh/ here), where key files usually are; ends in "/".
std::string UserSshFolder();
// The user's own SSH known_hosts file (~/.ssh/known_hosts here), which the program reads and never
// writes.
std::string UserSshKnownHosts();
