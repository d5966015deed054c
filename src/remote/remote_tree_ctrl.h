#pragma once

#include <QTreeWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "remote/ftp_connection_slot.h"
#include "remote/remote_lister.h"

// The remote FTP site as a tree from the document root down: a directory is listed on a worker
// thread each time its item is expanded or collapsed, while the UI thread waits in a local event
// loop and keeps serving it.
class CRemoteTreeCtrl final : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr const char* kNoConnection = "No Open FTP Connection";
    static constexpr const char* kPlaceholder = "1";

    // The main window's side of the tree: where status lines and notices go.
    struct Owner {
        // Called from the listing worker and from the UI thread; must be safe from any thread.
        std::function<void(const std::string&)> statusLine;
        // The options of the next listing, read on the UI thread when it starts.
        std::function<CRemoteLister::Options()> options;
        // The listing met robots.txt, or a common document-root name (UI thread).
        std::function<void()> robotsFound;
        std::function<void()> commonRootFound;
        // A file was double-clicked (posted, so it runs after the click's own handling).
        std::function<void()> remoteFileDoubleClicked;
        // The listing's worker has finished; its children are about to be inserted.
        std::function<void()> listed;
        // A listing has ended and the tree is idle again.
        std::function<void()> idle;
    };

    explicit CRemoteTreeCtrl(QWidget* parent = nullptr);
    ~CRemoteTreeCtrl() override;

    // vroots.dat is read from programFolder for every listing.
    void SetProgramFolder(std::string programFolder) {
        m_strProgramFolder = std::move(programFolder);
    }

    void ResetTree();
    void SetDocumentRoot(const std::string& root);
    const std::string& GetDocumentRoot() const { return m_strDocRoot; }
    // Fills the tree for a new connection (lists the root and walks down the document root's
    // path), or shows that there is none when connection is null.
    void InitTree(const Owner* owner, CFtpConnectionSlot* connection);
    void DeleteAllItems();

    // The picture of an item (its index in the image list).
    static int PictureOf(const QTreeWidgetItem* item);
    // The texts of the item and its ancestors below the root item, top first; empty for the root.
    static std::vector<std::string> TextsBelowRoot(const QTreeWidgetItem* item);
    // The remote path of an item, as a listing uses it.
    std::string RemotePathOf(const QTreeWidgetItem* item) const;
    // The items shown (every ancestor expanded), top to bottom.
    std::vector<QTreeWidgetItem*> ShownItems() const;

    // A listing is running. Safe from any thread.
    bool IsBusy() const { return m_bBusy.load(); }
    // Blocks a worker thread until no listing runs (never call it on the UI thread).
    void WaitUntilIdle();
    bool HasConnection() const { return m_pFtp != nullptr; }

    bool m_bRobotsFound = false;
    bool m_bCommonRootFound = false;
    bool m_bLoading = false;

private:
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnDoubleClick();
    void ListDirectory(QTreeWidgetItem* item);
    void Insert(QTreeWidgetItem* parent, const std::string& text, int picture);
    void SetBusy(bool busy);
    void WalkDocumentRoot(QTreeWidgetItem* root);

    std::string m_strExpandPath;
    QTreeWidgetItem* m_hExpandItem = nullptr;
    CFtpConnectionSlot* m_pFtp = nullptr;
    std::string m_strDocRoot;
    const Owner* m_hOwner = nullptr;
    // Counts DeleteAllItems: a walk that finds it changed after an expansion stops, since the
    // items it holds are gone (a document root accepted during the first listing).
    int m_nGeneration = 0;
    std::string m_strProgramFolder;
    std::vector<QIcon> m_images;
    std::atomic<bool> m_bBusy{false};
    std::mutex m_busyMutex;
    std::condition_variable m_idle;
};
