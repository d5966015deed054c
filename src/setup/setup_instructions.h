#pragma once

#include <string>

class IniFile;

// The values of a decoded instruction file that the launcher reads, with their defaults.
struct SetupInstructions {
    std::string product;
    std::string version;
    std::string productHomepage;
    std::string installer;
    std::string title = "Setup";
    bool wait = true;
    std::string downloadFrom = "halvex";
    // Read only when downloadFrom is exactly "mysite".
    std::string download9x;
    std::string downloadNT;
    // The vendor's contact details: carried, never acted on.
    std::string company, phone, fax, tollFree, email, webSite, supportSite;

    static SetupInstructions Read(IniFile& decoded);
};
