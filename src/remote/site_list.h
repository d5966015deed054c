#pragma once

#include <string>
#include <vector>

#include "remote/password_seal.h"
#include "remote/saved_site.h"
#include "robotdb/record_file.h"

// The saved sites (ftplist.dat in the program folder): the only code that knows the file's six
// fields. The fifth field, which older lists leave empty, holds how an SFTP site logs on; a
// value there that is not the program's own is carried along. Written atomically and readable by
// the user only, since it holds user names and sealed passwords; a changed list is written when the
// object goes.
class CSiteList final {
public:
    static constexpr const char* kFileName = "ftplist.dat";

    // programFolder ends in "/"; seal opens and seals the remembered passwords.
    CSiteList(std::string programFolder, const CPasswordSeal& seal);
    ~CSiteList();
    CSiteList(const CSiteList&) = delete;
    CSiteList& operator=(const CSiteList&) = delete;

    // Reads the list; a missing or unreadable file is an empty list. Returns the count.
    int Load();
    int Count() const { return m_records.GetUpperBound() + 1; }
    // The server texts in file order, for the server box's list.
    std::vector<std::string> ServerTexts() const;

    // The entry to select when the dialog opens, from the remembered LoginSelect value: the
    // last site whenever the value is outside the list (-1 when there are no sites).
    static int InitialSelection(int loginSelect, int count);

    // Makes the site at index the current one; an index outside the list keeps the current one
    // (as after a deletion) and gives false.
    bool SelectSite(int index);
    int CurrentIndex() const { return m_records.GetCurrentRecord(); }
    // The current site as the dialog fills its fields from it. A password that cannot be opened
    // comes back empty with "Remember Password" unticked.
    SavedSite CurrentSite() const;

    // OK of the login dialog: the list is read again, the first site with exactly this server
    // text (case matters) is replaced, or the site is added at the end. The password is stored
    // only when the login box and "Remember Password" are both ticked. Returns the site's index.
    int RememberSite(const SavedSite& site);
    // Delete Site: removes the current site and writes the list at once; nothing happens while
    // fewer than two sites are saved. Returns whether a site was removed.
    bool DeleteCurrentSite();
    // Writes the list when it changed.
    void Flush();

    std::string Path() const { return m_strFolder + kFileName; }

    // The fifth field of a site: empty for FTP, else "protocol=sftp", "&agent=1" and
    // "&key=" with the key file's path, percent-encoded so that it never holds a separator.
    static std::string EncodeConnection(const SavedSite& site);
    // Sets protocol, keyFile and useAgent from a fifth field; false (and the site left FTP) for a
    // value that is not the program's own.
    static bool DecodeConnection(const std::string& field, SavedSite& site);

private:
    void Write();

    std::string m_strFolder;
    const CPasswordSeal& m_seal;
    CRecordFile m_records;
    bool m_bDirty = false;
};
