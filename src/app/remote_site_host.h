#pragma once

#include <string>
#include <vector>

class CDocument;

namespace ui {
class CDialog;
}

// What the "Remote FTP Site" group asks of the main window it sits in.
class IRemoteSiteHost {
public:
    virtual ~IRemoteSiteHost() = default;

    // The window: its controls, and the owner of the group's dialogs and message boxes.
    virtual ui::CDialog& Window() = 0;
    virtual CDocument& Document() = 0;
    // Adds lines to the status area, or empties it.
    virtual void AppendStatusLines(const std::vector<std::string>& lines) = 0;
    virtual void ClearStatusArea() = 0;
    // New, with its unsaved-changes question (a logon that asks for a new exclusion file).
    virtual void NewDocument() = 0;
    // Replaces the document with the rules of a robots.txt file (a download).
    virtual void LoadRobotsFile(const std::string& path) = 0;
    // The button states and the captions follow the document and the site.
    virtual void RefreshControls() = 0;
    // After an upload: the live check is one click away.
    virtual void OfferLiveCheck() = 0;
    // Before an upload of documentText: whether it may go ahead (the impact check may ask).
    virtual bool ConfirmUpload(const std::string& documentText) = 0;
};
